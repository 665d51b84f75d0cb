/* A host written from the blob grammar of docs/INTEGRATION.md ("The
 * blob's stream") alone: it makes a settings blob with a member of every
 * class the guide names, hands it to the module and reads the module's
 * answer with the same grammar. Every member it gave comes back with the
 * same value bytes, the answer reads to its last byte, and the result keys
 * of a failed send are found. Then the road the guide gives for them: the
 * host removes both keys before it stores the blob, and the next good send
 * reads as a success (a blob handed back with them does not).
 *
 *   blob_grammar MODULE ORDER.xml EXPORT-FOLDER
 *
 * Exit status 0 when everything holds; each fault is printed. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <olvar/hbd.h>

static int faults = 0;
#define CHECK(cond, ...)                \
  do {                                  \
    if (!(cond)) {                      \
      fprintf(stderr, "blob_grammar: "); \
      fprintf(stderr, __VA_ARGS__);     \
      fprintf(stderr, "\n");            \
      ++faults;                         \
    }                                   \
  } while (0)

/* ---- writing: a fixed buffer with a cursor */

static uint8_t out[65536];
static size_t at = 0;

static void bytes(const void* p, size_t n) {
  if (at + n > sizeof out) abort();
  memcpy(out + at, p, n);
  at += n;
}
static void le(uint64_t v, int n) {
  for (int i = 0; i < n; ++i) out[at++] = (uint8_t)(v >> (8 * i));
}
static void tag(uint8_t t) { bytes(&t, 1); }
/* integer := 02 b1 | 03 b1 b2 | 04 b1..b4 | 13 b1..b8 */
static void integer(int64_t v) {
  if (v >= -128 && v <= 127) tag(0x02), le((uint64_t)v, 1);
  else if (v >= -32768 && v <= 32767) tag(0x03), le((uint64_t)v, 2);
  else if (v >= INT32_MIN && v <= INT32_MAX) tag(0x04), le((uint64_t)v, 4);
  else tag(0x13), le((uint64_t)v, 8);
}
/* text := 06 n bytes | 0C n4 bytes | 14 n4 bytes | 12 n4 units; ASCII here */
static void text(uint8_t form, const char* s) {
  const size_t n = strlen(s);
  tag(form);
  if (form == 0x06) le(n, 1);
  else le(n, 4);
  for (size_t i = 0; i < n; ++i) {
    if (form == 0x12) le((uint8_t)s[i], 2);
    else le((uint8_t)s[i], 1);
  }
}
/* The head of a member: class name kind count(0). */
static void head(int64_t cls, const char* name) {
  integer(cls);
  text(0x06, name);
  tag(0);
  integer(0);
}

/* ---- reading */

/* A cursor over bytes read: a read past the end marks it bad. */
struct rd {
  const uint8_t* base;
  size_t pos, end;
  int bad;
};
static uint64_t get(struct rd* r, size_t n) {
  uint64_t v = 0;
  if (r->end - r->pos < n) r->bad = 1;
  else
    for (size_t i = 0; i < n; ++i) v |= (uint64_t)r->base[r->pos++] << (8 * i);
  return v;
}
static void pass(struct rd* r, uint64_t n) {
  if (r->end - r->pos < n) r->bad = 1;
  else r->pos += (size_t)n;
}
static int64_t get_int(struct rd* r) {
  switch (get(r, 1)) {
    case 0x02: return (int8_t)get(r, 1);
    case 0x03: return (int16_t)get(r, 2);
    case 0x04: return (int32_t)get(r, 4);
    case 0x13: return (int64_t)get(r, 8);
    default: r->bad = 1; return 0;
  }
}
/* A text as bytes (UTF-16 units cut to their low byte: the checks here
 * compare ASCII). */
static void get_text(struct rd* r, char* s, size_t cap) {
  const uint8_t t = (uint8_t)get(r, 1);
  size_t n = 0, o = 0;
  if (t == 0x06) n = (size_t)get(r, 1);
  else if (t == 0x0C || t == 0x14 || t == 0x12) n = (size_t)get(r, 4);
  else r->bad = 1;
  for (size_t i = 0; i < n && !r->bad; ++i) {
    const char c = (char)get(r, t == 0x12 ? 2 : 1);
    if (o + 1 < cap) s[o++] = c;
  }
  if (cap) s[o] = 0;
}
/* The value of a member, by the class table. */
static void pass_value(struct rd* r, int64_t cls) {
  char ignored[1];
  switch (cls) {
    case 1: break;
    case 2: case 30: case 31: get_text(r, ignored, sizeof ignored); break;
    case 3: {
      const uint64_t t = get(r, 1);
      if (t != 0x08 && t != 0x09) r->bad = 1;
      break;
    }
    case 4: case 66: case 67: case 61470: get_int(r); break;
    case 5: {
      const uint64_t t = get(r, 1);
      if (t == 0x05) pass(r, 10);
      else if (t == 0x15) pass(r, 8);
      else {
        r->pos -= 1; /* an integer */
        get_int(r);
      }
      break;
    }
    case 6: case 7: case 68: case 69: pass(r, 8); break;
    case 26: pass(r, 16); break;
    case 27: case 28: case 29: case 32: case 33: case 34: {
      const int64_t n = get_int(r);
      if (n < 0) r->bad = 1;
      else pass(r, (uint64_t)n);
      break;
    }
    default: r->bad = 1;
  }
}

/* One member of a read blob: where its value's bytes are. */
struct member {
  int64_t cls;
  char name[64];
  const uint8_t* value;
  size_t size;
};
/* Reads the whole answer; the members into m (at most cap); -1 when the
 * grammar does not read it to its last byte. */
static int read_blob(const uint8_t* data, size_t size, struct member* m, int cap) {
  struct rd r = {data, 0, size, 0};
  char name[64];
  if (get_int(&r) != 1) return -1;
  get_text(&r, name, sizeof name);
  get(&r, 1);
  const int64_t count = get_int(&r);
  int n = 0;
  for (int64_t i = 0; i < count && !r.bad; ++i) {
    struct member x;
    x.cls = get_int(&r);
    get_text(&r, x.name, sizeof x.name);
    get(&r, 1);
    if (get_int(&r) != 0) r.bad = 1;
    x.value = data + r.pos;
    pass_value(&r, x.cls);
    x.size = (size_t)(data + r.pos - x.value);
    if (n < cap) m[n++] = x;
  }
  return r.bad || r.pos != size ? -1 : n;
}
static const struct member* find(const struct member* m, int n, const char* name) {
  for (int i = 0; i < n; ++i)
    if (strcmp(m[i].name, name) == 0) return &m[i];
  return NULL;
}
static void text_of(const struct member* m, char* s, size_t cap) {
  s[0] = 0;
  if (!m || m->cls != 2) return;
  struct rd r = {m->value, 0, m->size, 0};
  get_text(&r, s, cap);
}

/* ---- the module */

typedef int32_t (*init_fn)(const uint8_t*, int32_t);
typedef int32_t (*prop_fn)(const OlvarChar16*, const OlvarChar16*);
typedef int32_t (*send_fn)(const uint8_t*, int32_t);
typedef int32_t (*size_fn)(void);
typedef int32_t (*data_fn)(uint8_t*, int32_t);
static init_fn Init;
static prop_fn Prop;
static send_fn Send;
static size_fn Size;
static data_fn Data;

static void* bind(void* h, const char* name) {
  void* f = dlsym(h, name);
  if (!f) {
    fprintf(stderr, "blob_grammar: no export %s\n", name);
    exit(2);
  }
  return f;
}
static void set_prop(const char* name, const char* value) {
  OlvarChar16 n[64], v[1024];
  size_t i;
  for (i = 0; name[i] && i + 1 < 64; ++i) n[i] = (OlvarChar16)(unsigned char)name[i];
  n[i] = 0;
  for (i = 0; value[i] && i + 1 < 1024; ++i) v[i] = (OlvarChar16)(unsigned char)value[i];
  v[i] = 0;
  Prop(n, v);
}
static uint8_t answer[65536];
static size_t answer_size = 0;
static void fetch(void) {
  const int32_t n = Size();
  answer_size = n > 0 && (size_t)n <= sizeof answer ? (size_t)Data(answer, n) : 0;
}

/* Members of every class the guide names: the settings the send needs
 * (classes 1 to 4), then one unknown key of each other class, which the
 * module hands back unchanged. */
static const struct {
  int64_t cls;
  const char* name;
} probes[] = {{5, "ProbeFloat"},   {6, "ProbeCurrency"}, {7, "ProbeDateTime"}, {26, "ProbeGUID"},
              {27, "ProbeRaw"},    {28, "ProbeBytes"},   {29, "ProbeVarBytes"}, {30, "ProbeMemo"},
              {31, "ProbeFmtMemo"}, {32, "ProbePicture"}, {33, "ProbeTyped"},    {34, "ProbeCursor"},
              {66, "ProbeWord"},   {67, "ProbeSmallInt"}, {68, "ProbeDate"},    {69, "ProbeTime"},
              {61470, "ProbeInt64"}};
#define NPROBES (sizeof probes / sizeof probes[0])
/* Where each probe's value starts and ends in the blob made. */
static size_t probe_from[NPROBES], probe_to[NPROBES];

static void make_blob(const char* folder) {
  at = 0;
  integer(1);
  text(0x12, "");
  tag(0);
  integer(6 + (int64_t)NPROBES);
  head(4, "Bank"), integer(35);
  head(4, "Version"), integer(2);
  head(4, "SEPAOrderMode"), integer(1);
  head(2, "ExportPath"), text(0x14, folder);
  head(2, "SEPAExportFileExt"), text(0x0C, "XML");
  head(3, "TrimZeros"), tag(0x09);
  for (size_t i = 0; i < NPROBES; ++i) {
    head(probes[i].cls, probes[i].name);
    probe_from[i] = at;
    switch (probes[i].cls) {
      case 5: tag(0x05), le(0x8000000000000000ull, 8), le(0x3FFF, 2); break; /* 1.0: mantissa, then sign and exponent */
      case 6: le(1234500, 8); break;                       /* 123.45 */
      case 7: case 68: case 69: {
        const double d = 45321.5;
        bytes(&d, 8);
        break;
      }
      case 26: for (int k = 0; k < 16; ++k) le((uint64_t)(0xA0 + k), 1); break;
      case 30: case 31: text(0x06, "memo"); break;
      case 66: integer(65535); break;
      case 67: integer(-300); break;
      case 61470: integer(0x123456789ALL); break;
      default: integer(3), bytes("\x01\x02\x03", 3); break;
    }
    probe_to[i] = at;
  }
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: blob_grammar MODULE ORDER.xml EXPORT-FOLDER\n");
    return 2;
  }
  void* h = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    fprintf(stderr, "blob_grammar: %s\n", dlerror());
    return 2;
  }
  void* f;
  f = bind(h, "InitDriverProperties"), memcpy(&Init, &f, sizeof f);
  f = bind(h, "SetExtraProperty"), memcpy(&Prop, &f, sizeof f);
  f = bind(h, "SendPaymentOrder"), memcpy(&Send, &f, sizeof f);
  f = bind(h, "GetPropertiesSize"), memcpy(&Size, &f, sizeof f);
  f = bind(h, "GetPropertiesData"), memcpy(&Data, &f, sizeof f);

  FILE* in = fopen(argv[2], "rb");
  static uint8_t order[65536];
  const size_t order_size = in ? fread(order, 1, sizeof order, in) : 0;
  if (in) fclose(in);
  if (!order_size) {
    fprintf(stderr, "blob_grammar: cannot read %s\n", argv[2]);
    return 2;
  }

  make_blob(argv[3]);
  static uint8_t made[sizeof out];
  const size_t made_size = at;
  memcpy(made, out, at);
  CHECK(Init(made, (int32_t)made_size) == 1, "the module refused a blob made by the grammar");
  set_prop("RunVisual", "N");

  /* The answer reads to its end, every probe with its own bytes. */
  struct member m[128];
  fetch();
  int n = read_blob(answer, answer_size, m, 128);
  CHECK(n >= 0, "the answer (%zu bytes) does not read by the grammar", answer_size);
  for (size_t i = 0; i < NPROBES && n >= 0; ++i) {
    const struct member* x = find(m, n, probes[i].name);
    CHECK(x && x->cls == probes[i].cls && x->size == probe_to[i] - probe_from[i] &&
              memcmp(x->value, made + probe_from[i], x->size) == 0,
          "%s (class %lld) did not come back as it was given", probes[i].name, (long long)probes[i].cls);
  }
  const struct member* bank = find(m, n, "Bank");
  CHECK(bank && bank->cls == 4, "the answer lacks Bank");

  /* A failed send: its result keys read by the grammar. */
  CHECK(Send((const uint8_t*)"no order", 8) == 0, "a send of no order answered 1");
  fetch();
  n = read_blob(answer, answer_size, m, 128);
  char state[16], message[2048];
  text_of(find(m, n, "Result_State"), state, sizeof state);
  text_of(find(m, n, "ErrorMessage_NV"), message, sizeof message);
  CHECK(n >= 0 && strcmp(state, "N") == 0, "after a failed send Result_State reads \"%s\"", state);
  CHECK(message[0] != 0, "after a failed send ErrorMessage_NV is empty");

  /* Handed back as it is, the "N" stays through a good send. */
  static uint8_t failed[sizeof answer];
  const size_t failed_size = answer_size;
  memcpy(failed, answer, answer_size);
  CHECK(Init(failed, (int32_t)failed_size) == 1, "the module refused its own answer");
  CHECK(Send(order, (int32_t)order_size) == 1, "a good send failed");
  fetch();
  n = read_blob(answer, answer_size, m, 128);
  text_of(find(m, n, "Result_State"), state, sizeof state);
  CHECK(strcmp(state, "N") == 0, "a blob handed back with \"N\" read \"%s\"", state);

  /* The guide's road: both members removed, the count lowered by two. */
  struct rd r = {failed, 0, failed_size, 0};
  char name[64];
  get_int(&r), get_text(&r, name, sizeof name), get(&r, 1);
  at = 0;
  bytes(failed, r.pos);
  const int64_t count = get_int(&r);
  integer(count - 2);
  for (int64_t i = 0; i < count && !r.bad; ++i) {
    const size_t start = r.pos;
    const int64_t cls = get_int(&r);
    get_text(&r, name, sizeof name);
    get(&r, 1);
    get_int(&r);
    pass_value(&r, cls);
    if (strcmp(name, "Result_State") != 0 && strcmp(name, "ErrorMessage_NV") != 0) bytes(failed + start, r.pos - start);
  }
  CHECK(!r.bad, "the failed send's answer does not read by the grammar");
  CHECK(Init(out, (int32_t)at) == 1, "the module refused the stored blob");
  CHECK(Send(order, (int32_t)order_size) == 1, "a good send after the stored blob failed");
  fetch();
  n = read_blob(answer, answer_size, m, 128);
  text_of(find(m, n, "Result_State"), state, sizeof state);
  text_of(find(m, n, "ErrorMessage_NV"), message, sizeof message);
  CHECK(n >= 0 && state[0] == 0, "a good send read Result_State \"%s\"", state);
  CHECK(strstr(message, "Soubor p") != NULL, "a good send said \"%s\"", message);

  dlclose(h);
  if (!faults) printf("blob_grammar: every class read and written by the guide's grammar\n");
  return faults ? 1 : 0;
}
