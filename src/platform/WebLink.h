// Web links from the ini files: only http and https addresses are opened, by the
// desktop's opener (xdg-open) started directly with the address as its one
// argument, never through a shell.
#pragma once
#include <functional>

// True for an "http://" or "https://" address (scheme in any case) with a host,
// and without control characters or blanks.
bool IsWebLink(const char* url);

// Starts the desktop opener for the link without waiting for it (openers that
// ended are reaped on the next call); false when the link is refused or the
// opener could not be started.
bool OpenWebLinkWithDesktop(const char* url);
