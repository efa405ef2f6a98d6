/*
 * Runs a program's body between console start-up and process exit, and turns what the body throws
 * into a one-line report. An inner try writes the expected errors to the console; anything else,
 * including a failure of that report, goes to LastChance and standard error. Both ways out close
 * the console before std::exit. StartUp must come first, as the reports use the program name and
 * console it sets.
 */
#include "frame/error_frame.h"

#include <cxxabi.h>

#include <clocale>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "frame/code_page.h"
#include "frame/console_setup.h"
#include "frame/host.h"

namespace frame {
namespace {

const char* program_name = "";

void WriteToStandardError(TextView text) {
  char bytes[1024];
  EncodePiece(ConsoleCodePage(), text, bytes, WriteStandardError);
}

void WriteToStandardError(std::string_view ascii) {
  WriteStandardError(ascii.data(), ascii.size());
}

// "<program>: <class>" and, where there is one, ": <message>", then LF.
void ReportOnStandardError(TextView class_name, const TextView* message) {
  WriteToStandardError(std::string_view(program_name));
  WriteToStandardError(std::string_view(": "));
  WriteToStandardError(class_name);
  if (message != nullptr) {
    WriteToStandardError(std::string_view(": "));
    WriteToStandardError(*message);
  }
  WriteToStandardError(std::string_view("\n"));
}

void ReportOnStandardError(const Exception& error) {
  const TextView message = error.Message();
  ReportOnStandardError(error.ClassName(), &message);
}

// A null `what` ends the line after the type name. `view` refers to the characters of `message`,
// which must outlive the call.
void ReportOnStandardError(const char* ascii_type, const char* what) {
  const TextLine type = FromAscii(ascii_type);
  const TextLine message = what != nullptr ? FromAscii(what) : TextLine();
  const TextView view = message;
  ReportOnStandardError(type, what != nullptr ? &view : nullptr);
}

// The readable name of the exception being handled.
std::string CurrentExceptionType() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (type == nullptr)
    return "unknown";
  int status = 0;
  // __cxa_demangle returns memory from malloc, hence the std::free deleter. A thrown int has the
  // raw name "i" and is shown as "int"; if the call fails, the raw name is used.
  std::unique_ptr<char, void (*)(void*)> readable(
      abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
  return status == 0 && readable ? readable.get() : type->name();
}

// Reports an error that escaped the frame, after the output still pending;
// when that output cannot be written, its failure is the one reported.
[[noreturn]] void LastChance(const std::exception_ptr& escaped) {
  try {
    // Inside the try, so that an exception from here lands in the handlers below and the rethrow
    // is not reached.
    CloseConsole();
    std::rethrow_exception(escaped);
  } catch (const Exception& error) {
    ReportOnStandardError(error);
  } catch (const std::bad_alloc&) {
    ReportOnStandardError(TheOutOfMemory());
  } catch (const std::exception& error) {
    ReportOnStandardError(CurrentExceptionType().c_str(), error.what());
  } catch (...) {
    ReportOnStandardError(CurrentExceptionType().c_str(), nullptr);
  }
  std::exit(1);
}

void StartUp(const char* program) {
  program_name = program;
  PrepareProcess();
  // Which streams are open is noted before anything can reuse their
  // numbers: the locale's code page may open files.
  Host& host = ProcessHost();
  const StreamsAtStartUp at_start = NoteStreamsAtStartUp(host);
  std::setlocale(LC_CTYPE, "");
  // Static because the console still uses the page after StartUp returns.
  static const std::unique_ptr<CodePage> code_page = MakeHostCodePage();
  TheOutOfMemory();
  InstallConsole(host, *code_page, at_start);
}

}  // namespace

void ReportError(const Exception& error) {
  WriteLine(error.ClassName(), u": ", error.Message());
}

void RunDialogue(const char* program, void (*body)()) {
  StartUp(program);
  try {
    // Two levels, as a handler's own throw passes its sibling handlers by: if EDivByZero is caught
    // and writing its line raises EInOutError, the outer catch takes that.
    try {
      body();
    } catch (const Exception& error) {
      ReportError(error);
    } catch (const std::bad_alloc&) {
      ReportError(TheOutOfMemory());
    } catch (const std::length_error&) {
      // Standard containers throw length_error for a size past their maximum; it is reported as a
      // failed memory request.
      ReportError(TheOutOfMemory());
    }
  } catch (...) {
    LastChance(std::current_exception());
  }
  EndProgram(0);
}

void EndProgram(int exit_status) {
  try {
    CloseConsole();
  } catch (const Exception& error) {
    ReportOnStandardError(error);
    exit_status = 1;
  }
  std::exit(exit_status);
}

}  // namespace frame
