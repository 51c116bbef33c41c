/*
 * Pairs update brackets and suppresses OnChange while any bracket is open.
 */
#include "ThreadPersistent.h"

void TThreadPersistent::EndUpdate() {
  if (FUpdateCount <= 0) throw EOrbAssertionFailed("Unpaired TThreadPersistent.EndUpdate");
  --FUpdateCount;
}

void TThreadPersistent::Changed() {
  if (FUpdateCount == 0 && OnChange) OnChange(this);
}
