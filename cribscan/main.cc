#include "cribscan/dialogue.h"
#include "frame/run.h"

int main() {
  frame::RunDialogue("cribscan", cribscan::Dialogue);
}
