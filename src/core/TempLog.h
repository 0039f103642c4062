// The test log ("templog.txt", written by WriteTempLog of core/Config.h) can
// also be shown where LogMessage lines go (g_logSink: the game's chat box).
#pragma once

// Set by the debug console's "show_test_log": each test log line also goes to
// g_logSink. Cleared by ResetConfig.
extern bool g_showTempLog;
