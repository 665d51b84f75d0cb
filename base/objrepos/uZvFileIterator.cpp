#include "uZvFileIterator.h"

#include "Classes.h"
#include "TypInfo.h"

void uZvFileIteratorInitialization() {
  if (ZvClassInfo<TZvFileIterator>()) return;
  uZCLFileIteratorInitialization();
  TZvClassBuilder<TZvFileIterator>(u"TZvFileIterator", ZvClassInfo<TZCLFileIterator>()).Owned();
  RegisterClass(ZvClassInfo<TZvFileIterator>());
}

void uZvFileIteratorFinalization() {}
