/*
 * Pads text on the left with blanks to centre it.
 */
#include "printing/label_centring.h"

namespace cassette {

// Room of -1 halves to -0.5 and floors to -1, an error; truncation would give 0.
Text centre_text(const Text& text, int width) {
  const Number room = integer_to_number(width - text_length(text));
  const Number count = floor_number(multiply_numbers(room, Number::exact(0.5)));
  return concat_text(blanks(round_to_integer(count)), text);
}

}  // namespace cassette
