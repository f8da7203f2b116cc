/*
 * Bounces the run indicator's block: each tick returns the current edge, then steps.
 */
#include "core/feedback_animator.h"

void FeedbackAnimator::reset() {
    pos = 0;
    step = 2;
}

int FeedbackAnimator::tick(int stripWidth, int blockWidth) {
    const int drawnAt = pos;
    pos += step;
    if (pos >= stripWidth - blockWidth || pos <= 0) step = -step;
    return drawnAt;
}
