#include "DeskScreensFixture.h"
