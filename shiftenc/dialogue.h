// The dialogue of shiftenc: a key, a plaintext, and its encryption.

#ifndef SHIFTENC_DIALOGUE_H_
#define SHIFTENC_DIALOGUE_H_

namespace shiftenc {

// Asks for the key and the plaintext, one line each, and writes the
// ciphertext under "Vysledek:".
void Dialogue();

}  // namespace shiftenc

#endif  // SHIFTENC_DIALOGUE_H_
