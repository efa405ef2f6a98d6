#include "frame/run.h"
#include "wheeldec/dialogue.h"

int main() {
  frame::RunDialogue("wheeldec", wheeldec::Dialogue);
}
