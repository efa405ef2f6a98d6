/*
 * Runs Dialogue through frame::RunDialogue, under the name "wheeldec".
 */
#include "frame/error_frame.h"
#include "wheeldec/dialogue.h"

int main() {
  frame::RunDialogue("wheeldec", wheeldec::Dialogue);
}
