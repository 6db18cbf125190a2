// Where a drawing's bytes go: a file that appears only when complete, or standard output.
#pragma once

#include <span>
#include <string>

namespace cassette::output {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // False once a write has failed; the failure is reported by check.
  virtual bool write(std::span<const unsigned char> bytes) = 0;
  // Throws ToolError if a write has failed.
  virtual void check() const = 0;
};

// Writes all of bytes to the descriptor; 0, or the errno of the write that failed.
int write_all(int descriptor, std::span<const unsigned char> bytes);

// Standard output, or any descriptor the sink does not own, called name in its errors.
class DescriptorSink : public ByteSink {
 public:
  DescriptorSink(int descriptor, std::string name)
      : descriptor_(descriptor), name_(std::move(name)) {}
  bool write(std::span<const unsigned char> bytes) override;
  void check() const override;

 protected:
  // Throws ToolError for the failure `error` of writing to the sink.
  [[noreturn]] void fail(int error) const;

  int descriptor_;

 private:
  std::string name_;
  int write_error_ = 0;
};

// Keeps every byte in memory, for a document to be worked on before it goes on.
class StringSink : public ByteSink {
 public:
  bool write(std::span<const unsigned char> bytes) override {
    text.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
  }
  void check() const override {}

  std::string text;
};

// Takes every byte and keeps none: for drawing only to find what the drawing does.
class NullSink : public ByteSink {
 public:
  bool write(std::span<const unsigned char>) override { return true; }
  void check() const override {}
};

}  // namespace cassette::output
