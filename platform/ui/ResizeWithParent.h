#pragma once

#include "platform/ui/View.h"

// Makes the view resize with its parent in every direction: its margins and size
// keep their shares of a parent that is now parentSize, whatever size the parent
// takes later. Replaces the view's layout rules. An axis of size 0 stays fixed.
void resizeWithParent(View& view, Size parentSize);
