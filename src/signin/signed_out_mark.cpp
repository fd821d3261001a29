/*
 * Gives all callers one mark, which the language initialises thread-safely on first use.
 */
#include "signin/signed_out_mark.h"

namespace signin {

SignedOutMark& seen_signed_out_at() {
  static SignedOutMark mark;
  return mark;
}

}  // namespace signin
