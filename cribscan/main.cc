/*
 * Runs the cribscan dialogue under its program name in the frame's runner, and exits with 0 once
 * that returns.
 */
#include "cribscan/dialogue.h"
#include "frame/error_frame.h"

int main() {
  frame::RunDialogue("cribscan", cribscan::Dialogue);
}
