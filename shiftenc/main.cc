#include "frame/run.h"
#include "shiftenc/dialogue.h"

int main() {
  frame::RunDialogue("shiftenc", shiftenc::Dialogue);
}
