/* A small host in C, written from olvar/hbd.h and docs/INTEGRATION.md only:
 * it makes a settings blob, sends a payment order, receives a statement
 * and reads the result keys Result_State and ErrorMessage_NV, which it
 * removes from the blob it stores and hands back before the next call.
 *
 *   cc -std=c11 $(pkg-config --cflags olvar-hbd) host.c -ldl -o host
 *   ./host MODULE ORDER.xml STATEMENT.sta EXPORT-FOLDER OUT.xml
 *
 * Exit status 0 when the send and the receive succeeded. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <olvar/hbd.h>

/* ---- the blob: a streamed parameter list (see "The settings blob") */

struct blob {
  uint8_t* data;
  size_t size, cap;
};

static void put(struct blob* b, const void* p, size_t n) {
  if (b->size + n > b->cap) {
    b->cap = (b->size + n) * 2;
    b->data = realloc(b->data, b->cap);
    if (!b->data) abort();
  }
  memcpy(b->data + b->size, p, n);
  b->size += n;
}
static void put_byte(struct blob* b, uint8_t v) { put(b, &v, 1); }

/* Integers: tag 2 and one byte, tag 3 and two, tag 4 and four (little
 * endian); the shortest form that holds the value. */
static void put_int(struct blob* b, int32_t v) {
  if (v >= -128 && v <= 127) {
    put_byte(b, 2);
    put_byte(b, (uint8_t)v);
  } else if (v >= -32768 && v <= 32767) {
    put_byte(b, 3);
    put_byte(b, (uint8_t)v);
    put_byte(b, (uint8_t)(v >> 8));
  } else {
    put_byte(b, 4);
    for (int i = 0; i < 4; ++i) put_byte(b, (uint8_t)((uint32_t)v >> (8 * i)));
  }
}

/* Texts: tag 20, a four-byte length and the UTF-8 bytes (the module also
 * reads the shorter forms it writes itself). */
static void put_text(struct blob* b, const char* s) {
  const uint32_t n = (uint32_t)strlen(s);
  put_byte(b, 20);
  for (int i = 0; i < 4; ++i) put_byte(b, (uint8_t)(n >> (8 * i)));
  put(b, s, n);
}

/* One parameter: class, name, kind 0, no members, then the value. */
static void put_string_param(struct blob* b, const char* name, const char* value) {
  put_int(b, 2);
  put_text(b, name);
  put_byte(b, 0);
  put_int(b, 0);
  put_text(b, value);
}
static void put_int_param(struct blob* b, const char* name, int32_t value) {
  put_int(b, 4);
  put_text(b, name);
  put_byte(b, 0);
  put_int(b, 0);
  put_int(b, value);
}

/* ---- reading the blob the module answers */

struct reader {
  const uint8_t* p;
  size_t left;
  int bad;
};

static uint64_t take(struct reader* r, size_t n) {
  uint64_t v = 0;
  if (r->left < n) {
    r->bad = 1;
    return 0;
  }
  for (size_t i = 0; i < n; ++i) v |= (uint64_t)r->p[i] << (8 * i);
  r->p += n;
  r->left -= n;
  return v;
}
static void skip(struct reader* r, uint64_t n) {
  if (r->left < n) r->bad = 1;
  else {
    r->p += n;
    r->left -= n;
  }
}
static int64_t take_int(struct reader* r) {
  switch (take(r, 1)) {
    case 2: return (int8_t)take(r, 1);
    case 3: return (int16_t)take(r, 2);
    case 4: return (int32_t)take(r, 4);
    case 19: return (int64_t)take(r, 8);
    default: r->bad = 1; return 0;
  }
}
/* A text into out (UTF-8, cut to cap - 1 bytes). UTF-16 texts are turned
 * into UTF-8 here; one-byte texts of the older form are windows-1250 and
 * copied as they are (the module writes them for ASCII only). */
static void take_text(struct reader* r, char* out, size_t cap) {
  size_t o = 0;
  const uint8_t tag = (uint8_t)take(r, 1);
  if (tag == 6 || tag == 12 || tag == 20) {
    const uint64_t n = take(r, tag == 6 ? 1 : 4);
    for (uint64_t i = 0; i < n && !r->bad; ++i) {
      const uint8_t c = (uint8_t)take(r, 1);
      if (o + 1 < cap) out[o++] = (char)c;
    }
  } else if (tag == 18) {
    const uint64_t n = take(r, 4);
    for (uint64_t i = 0; i < n && !r->bad; ++i) {
      uint32_t c = (uint32_t)take(r, 2);
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n) {
        c = 0x10000 + ((c - 0xD800) << 10) + ((uint32_t)take(r, 2) - 0xDC00);
        ++i;
      }
      char u[4];
      size_t k = 0;
      if (c < 0x80) u[k++] = (char)c;
      else if (c < 0x800) { u[k++] = (char)(0xC0 | (c >> 6)); u[k++] = (char)(0x80 | (c & 0x3F)); }
      else if (c < 0x10000) {
        u[k++] = (char)(0xE0 | (c >> 12)); u[k++] = (char)(0x80 | ((c >> 6) & 0x3F)); u[k++] = (char)(0x80 | (c & 0x3F));
      } else {
        u[k++] = (char)(0xF0 | (c >> 18)); u[k++] = (char)(0x80 | ((c >> 12) & 0x3F));
        u[k++] = (char)(0x80 | ((c >> 6) & 0x3F)); u[k++] = (char)(0x80 | (c & 0x3F));
      }
      if (o + k < cap) { memcpy(out + o, u, k); o += k; }
    }
  } else {
    r->bad = 1;
  }
  if (cap) out[o] = 0;
}
/* Any tagged value, passed over by its tag. */
static void skip_value(struct reader* r) {
  switch (take(r, 1)) {
    case 0: case 8: case 9: case 13: break;
    case 2: skip(r, 1); break;
    case 3: skip(r, 2); break;
    case 4: case 15: skip(r, 4); break;
    case 5: skip(r, 10); break;
    case 16: case 17: case 19: case 21: skip(r, 8); break;
    case 6: case 7: skip(r, take(r, 1)); break;
    case 10: case 12: case 20: skip(r, take(r, 4)); break;
    case 18: skip(r, 2 * take(r, 4)); break;
    default: r->bad = 1;
  }
}
/* The value of a member of class cls, passed over by its class: currency,
 * date-time and GUID values carry no tag, byte blocks a length. */
static void skip_member_value(struct reader* r, int64_t cls) {
  char none[1];
  switch (cls) {
    case 1: break;
    case 2: case 30: case 31: take_text(r, none, sizeof none); break;
    case 6: case 7: case 68: case 69: skip(r, 8); break;
    case 26: skip(r, 16); break;
    case 27: case 28: case 29: case 32: case 33: case 34: {
      const int64_t n = take_int(r);
      if (n < 0) r->bad = 1;
      else skip(r, (uint64_t)n);
      break;
    }
    default: skip_value(r);
  }
}

/* The list's head up to its member count; then each member's head: its
 * class and name (the module's settings have no nested members). */
static int64_t open_list(struct reader* r) {
  char name[128];
  take_int(r); /* class of the list: 1 */
  take_text(r, name, sizeof name);
  take(r, 1); /* kind */
  return take_int(r);
}
static int64_t member_head(struct reader* r, char* name, size_t cap) {
  const int64_t cls = take_int(r);
  take_text(r, name, cap);
  take(r, 1);
  if (take_int(r) != 0) r->bad = 1;
  return cls;
}

/* The text of the top-level string parameter `key`, "" when none. */
static void result_key(const uint8_t* blob, size_t size, const char* key, char* out, size_t cap) {
  struct reader r = {blob, size, 0};
  char name[128];
  out[0] = 0;
  if (size < 2) return;
  const int64_t count = open_list(&r);
  for (int64_t i = 0; i < count && !r.bad; ++i) {
    const int64_t cls = member_head(&r, name, sizeof name);
    if (cls == 2 && strcmp(name, key) == 0) {
      take_text(&r, out, cap);
      return;
    }
    skip_member_value(&r, cls);
  }
}

/* The blob to store: the module's answer without the call's result keys,
 * which the module never resets (a stored "N" would make every later call
 * read as failed). The answer as it is when it does not read. */
static struct blob without_results(const uint8_t* data, size_t size) {
  struct blob head = {0}, members = {0};
  struct reader r = {data, size, 0};
  char name[128];
  int64_t kept = 0, count = 0;
  if (size >= 2) {
    /* The head up to the count is kept; the count is written anew. */
    take_int(&r);
    take_text(&r, name, sizeof name);
    take(&r, 1);
    put(&head, data, size - r.left);
    count = take_int(&r);
  } else {
    r.bad = 1;
  }
  for (int64_t i = 0; i < count && !r.bad; ++i) {
    const uint8_t* start = r.p;
    const int64_t cls = member_head(&r, name, sizeof name);
    skip_member_value(&r, cls);
    if (strcmp(name, "Result_State") != 0 && strcmp(name, "ErrorMessage_NV") != 0) {
      put(&members, start, (size_t)(r.p - start));
      ++kept;
    }
  }
  if (r.bad) {
    free(members.data);
    head.size = 0;
    put(&head, data, size);
    return head;
  }
  put_int(&head, (int32_t)kept);
  if (members.size) put(&head, members.data, members.size);
  free(members.data);
  return head;
}

/* ---- the host */

static uint8_t* read_file(const char* name, size_t* size) {
  FILE* f = fopen(name, "rb");
  if (!f) return NULL;
  fseek(f, 0, SEEK_END);
  const long n = ftell(f);
  fseek(f, 0, SEEK_SET);
  uint8_t* data = malloc(n > 0 ? (size_t)n : 1);
  *size = data ? fread(data, 1, (size_t)n, f) : 0;
  fclose(f);
  return data;
}

/* ASCII names and values as the zero-terminated UTF-16 SetExtraProperty takes. */
static void utf16(const char* s, OlvarChar16* out, size_t cap) {
  size_t i = 0;
  for (; s[i] && i + 1 < cap; ++i) out[i] = (OlvarChar16)(unsigned char)s[i];
  out[i] = 0;
}

/* dlsym answers an object pointer; POSIX guarantees it converts to a
 * function pointer, which ISO C does not say, hence the copy. */
#define BIND(name)                     \
  decltype_##name name = NULL;         \
  {                                    \
    void* found = dlsym(h, #name);     \
    memcpy(&name, &found, sizeof name); \
  }
typedef int32_t (*decltype_InitDriverProperties)(const uint8_t*, int32_t);
typedef int32_t (*decltype_SetExtraProperty)(const OlvarChar16*, const OlvarChar16*);
typedef int32_t (*decltype_SendPaymentOrder)(const uint8_t*, int32_t);
typedef int32_t (*decltype_ReceiveBankStatement)(void);
typedef int32_t (*decltype_GetReceivedData)(uint8_t*, int32_t);
typedef int32_t (*decltype_GetPropertiesSize)(void);
typedef int32_t (*decltype_GetPropertiesData)(uint8_t*, int32_t);

int main(int argc, char** argv) {
  if (argc != 6) {
    fprintf(stderr, "usage: host MODULE ORDER.xml STATEMENT.sta EXPORT-FOLDER OUT.xml\n");
    return 2;
  }
  void* h = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    fprintf(stderr, "host: %s\n", dlerror());
    return 2;
  }
  BIND(InitDriverProperties);
  BIND(SetExtraProperty);
  BIND(SendPaymentOrder);
  BIND(ReceiveBankStatement);
  BIND(GetReceivedData);
  BIND(GetPropertiesSize);
  BIND(GetPropertiesData);
  if (!InitDriverProperties || !SetExtraProperty || !SendPaymentOrder || !ReceiveBankStatement || !GetReceivedData ||
      !GetPropertiesSize || !GetPropertiesData) {
    fprintf(stderr, "host: the module lacks an export\n");
    return 2;
  }

  /* Settings: Tatra banka (Bank 35) in MultiCash 3.01 (Version 2), SEPA
   * payments into pain.001 files (SEPAOrderMode 1). */
  struct blob b = {0};
  put_int(&b, 1); /* the list */
  put_text(&b, "");
  put_byte(&b, 0);
  put_int(&b, 6); /* members */
  put_int_param(&b, "Bank", 35);
  put_int_param(&b, "Version", 2);
  put_int_param(&b, "SEPAOrderMode", 1);
  put_string_param(&b, "ExportPath", argv[4]);
  put_string_param(&b, "SEPAExportFileExt", "XML");
  put_string_param(&b, "ImportFileExt", "STA");
  if (InitDriverProperties(b.data, (int32_t)b.size) != 1) {
    fprintf(stderr, "host: the module refused the settings\n");
    return 1;
  }

  OlvarChar16 name[64], value[1024];
  utf16("RunVisual", name, 64);
  utf16("N", value, 1024);
  SetExtraProperty(name, value);

  int failed = 0;
  size_t size = 0;
  uint8_t* order = read_file(argv[2], &size);
  if (!order) {
    fprintf(stderr, "host: cannot read %s\n", argv[2]);
    return 2;
  }
  const int32_t sent = SendPaymentOrder(order, (int32_t)size);
  free(order);

  int32_t n = GetPropertiesSize();
  uint8_t* settings = malloc(n > 0 ? (size_t)n : 1);
  n = GetPropertiesData(settings, n);
  char state[8], message[4096];
  result_key(settings, (size_t)n, "Result_State", state, sizeof state);
  result_key(settings, (size_t)n, "ErrorMessage_NV", message, sizeof message);
  /* What a host stores, and hands back before its next call. */
  struct blob stored = without_results(settings, (size_t)(n > 0 ? n : 0));
  free(settings);
  printf("send: %d, Result_State \"%s\"\n%s\n", sent, state, message);
  failed |= sent != 1 || strcmp(state, "N") == 0;
  if (InitDriverProperties(stored.data, (int32_t)stored.size) != 1) {
    fprintf(stderr, "host: the module refused the stored settings\n");
    return 1;
  }
  free(stored.data);

  utf16("ImportFile", name, 64);
  utf16(argv[3], value, 1024);
  SetExtraProperty(name, value);
  n = ReceiveBankStatement();
  if (n > 0) {
    uint8_t* xml = malloc((size_t)n);
    n = GetReceivedData(xml, n);
    FILE* out = fopen(argv[5], "wb");
    if (out) {
      fwrite(xml, 1, (size_t)n, out);
      fclose(out);
    }
    free(xml);
    printf("receive: %d bytes of UTF-16LE statement XML into %s\n", n, argv[5]);
  } else {
    n = GetPropertiesSize();
    settings = malloc(n > 0 ? (size_t)n : 1);
    n = GetPropertiesData(settings, n);
    result_key(settings, (size_t)n, "ErrorMessage_NV", message, sizeof message);
    free(settings);
    printf("receive failed:\n%s\n", message);
    failed = 1;
  }
  free(b.data);
  dlclose(h);
  return failed;
}
