// Standard input as lines: bytes read through the host, split by the line
// rules, decoded with the byte code page.

#ifndef FRAME_CONSOLE_INPUT_H_
#define FRAME_CONSOLE_INPUT_H_

#include "frame/code_page.h"
#include "frame/growing_array.h"
#include "frame/host.h"
#include "frame/text.h"

namespace frame {

// The next line of standard input without its line break. LF or CR LF ends
// a line, a CR not followed by LF is dropped, and byte 26 ends the line and
// drops the rest of its input line. At the end of input it returns what it
// collected, possibly nothing, and raises nothing. Raises EInOutError when
// standard input cannot be opened (104) or a read fails.
TextLine ReadLine();

// ReadLine, with the line appended to `text` rather than returned; on a
// failure `text` is left as it was.
void ReadLineInto(TextLine& text);

// ReadLine's line as the bytes it came in, appended to `bytes`, for text
// held long before it is used: decoding them with the console's code page
// gives the line's codes. On a failure `bytes` is left as it was.
void ReadLineBytesInto(GrowingArray<char>& bytes);

// Reads lines as ReadLine does, up to the first empty one or the end of
// input, and appends the bytes of each but that one to `bytes`, each line
// followed by CR LF. On a failure the lines before the one that failed
// stay appended; raises what ReadLine raises.
void ReadLinesUntilEmptyInto(GrowingArray<char>& bytes);

namespace internal {

// Puts the input in its start-up state: closed, nothing read; never to be
// opened unless it was open at start-up.
void InstallInput(Host& host, const CodePage& code_page, bool open_at_start);

}  // namespace internal
}  // namespace frame

#endif  // FRAME_CONSOLE_INPUT_H_
