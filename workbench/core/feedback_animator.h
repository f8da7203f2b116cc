// The run indicator: a block that moves along its strip while a child runs
// and turns back at either end.
#pragma once

struct FeedbackAnimator {
    int pos = 0;   // futfeedback_pos: the block's next left edge
    int step = 2;  // futfeedback_step: pixels per tick, its sign the direction

    // Back to the left end, moving right.
    void reset();

    // The left edge to draw the block at now. The step turns round once the
    // next position reaches the strip's far end (width minus the block's) or
    // its start.
    int tick(int stripWidth, int blockWidth);
};
