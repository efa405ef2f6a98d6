/*
 * Runs the shiftenc dialogue through RunDialogue under the program's name.
 */
#include "frame/error_frame.h"
#include "shiftenc/dialogue.h"

int main() {
  frame::RunDialogue("shiftenc", shiftenc::Dialogue);
}
