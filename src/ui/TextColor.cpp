#include "ui/TextColor.h"
