#include "output/tool_run.h"

#include <unistd.h>

#include <array>
#include <iostream>
#include <new>
#include <streambuf>

#include "output/byte_sink.h"
#include "output/interruption.h"
#include "output/tool_error.h"
#include "platform/codec/visible_text.h"

namespace cassette::output {
namespace {

// What the tool writes on std::cout, held in a block and written to standard output through a
// sink, which keeps the first failure with its cause: a full device or a closed pipe there fails
// the run like any other failed write.
class StandardOutputBuffer : public std::streambuf {
 public:
  explicit StandardOutputBuffer(ByteSink& sink) : sink_(sink) {
    setp(block_.data(), block_.data() + block_.size());
  }

 protected:
  int_type overflow(int_type c) override {
    if (sync() != 0) {
      return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override {
    const auto* held = reinterpret_cast<const unsigned char*>(pbase());
    const bool written = sink_.write({held, static_cast<std::size_t>(pptr() - pbase())});
    setp(block_.data(), block_.data() + block_.size());
    return written ? 0 : -1;
  }

 private:
  ByteSink& sink_;
  std::array<char, 4096> block_{};
};

// std::cout writes into the buffer while the tool works; on a terminal, each output at once, as
// the C library writes each line there. What a run that fails wrote still goes out.
class StandardOutput {
 public:
  StandardOutput() : before_(std::cout.rdbuf(&buffer_)), flags_(std::cout.flags()) {
    if (isatty(STDOUT_FILENO)) {
      std::cout << std::unitbuf;
    }
  }
  ~StandardOutput() {
    std::cout.flush();
    std::cout.flags(flags_);
    std::cout.rdbuf(before_);
  }
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  // Throws ToolError if a write has failed.
  void finish() {
    std::cout.flush();
    sink_.check();
  }

 private:
  DescriptorSink sink_{STDOUT_FILENO, "standard output"};
  StandardOutputBuffer buffer_{sink_};
  std::streambuf* before_;
  std::ios::fmtflags flags_;
};

}  // namespace

void report(std::ostream& out, std::string_view program, std::string_view message) {
  // Names, values and texts of files from outside are in messages: none of them may act on the
  // terminal.
  out << program << ": " << visible_text(message) << '\n';
}

void report(std::string_view program, std::string_view message) {
  report(std::cerr, program, message);
}

int run_tool(std::string_view program, const std::function<void()>& work) {
  end_cleanly_on_signals();
  try {
    StandardOutput standard_output;
    work();
    standard_output.finish();
    return exit_done;
  } catch (const UsageError& error) {
    report(program, error.what());
    std::cerr << "Try '" << program << " --help'.\n";
    return exit_usage;
  } catch (const ToolError& error) {
    report(program, error.what());
  } catch (const std::bad_alloc&) {
    report(program, "out of memory");
  }
  return exit_failed;
}

}  // namespace cassette::output
