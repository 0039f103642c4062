#include "control/MainBar.h"

void OnMainBarTeam() {}
void OnMainBarTrade() {}
void OnMainBarGive() {}
