// The main bar's buttons that change the cursor's mode.
#pragma once

void OnMainBarTeam();
void OnMainBarTrade();
void OnMainBarGive();
