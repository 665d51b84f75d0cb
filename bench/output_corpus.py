#!/usr/bin/env python3
"""Byte-identity check of the module's receive and send paths, through its exports (hbd-host).

  output_corpus.py BUILD_DIR OUT.txt [--big]

Runs the MT940 and camt.053 receive and the payment-order send over a corpus of inputs (the example
statement, the fuzz seeds, generated statements and orders, their re-encodings and seeded random
mutations, so malformed input is covered too) for many banks and settings, and writes one line per
case: the case name, the host's report (ErrorMessage_NV, Result_State, files written) and a SHA-256
of the answer and of each written file. Two builds give the same outputs when their files are equal:
    diff before.txt after.txt
Random identifiers and the clock fields of written orders (and today's date in names and texts) are
masked before hashing. --big adds the benchmark inputs (100,000 transactions / entries, 10,000 rows).
Large outputs are never kept, only their hashes."""
import concurrent.futures as cf
import datetime
import hashlib
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
src = os.path.dirname(here)
shared = os.path.join(os.path.dirname(src), "shared")
if not os.path.isdir(shared):  # a linked worktree: beside the main checkout
    common = subprocess.run(["git", "-C", src, "rev-parse", "--git-common-dir"], capture_output=True,
                            text=True).stdout.strip()
    shared = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(os.path.join(src, common)))), "shared")
gen = os.path.join(shared, "bench")

build = os.path.abspath(sys.argv[1])
outfile = sys.argv[2]
big = "--big" in sys.argv
host = os.path.join(build, "hbd-host")
module = os.path.join(build, "Olvar.hbd")
work = tempfile.mkdtemp(prefix="olvar-corpus-")
BANKS = 60

today = datetime.date.today()
DATES = [today.strftime(f).encode() for f in ("%Y%m%d", "%y%m%d", "%y_%m_%d", "%d.%m.%Y", "%Y-%m-%d", "%d%m%y")]
MASK = re.compile(rb"<(MsgId|PmtInfId|CreDtTm)>[^<]*</(MsgId|PmtInfId|CreDtTm)>")


def masked(data):
    enc = None
    if data[:2] in (b"\xff\xfe", b"\xfe\xff") or (len(data) > 1 and data[1:2] == b"\0"):
        enc = "utf-16-be" if data[:2] == b"\xfe\xff" else "utf-16-le"
        data = data.decode(enc, "surrogatepass").encode("utf-8", "surrogatepass")
    data = MASK.sub(lambda m: b"<" + m.group(1) + b">*</" + m.group(1) + b">", data)
    for d in DATES:
        data = data.replace(d, b"<today>")
    return data


def sha(data):
    return hashlib.sha256(data).hexdigest()[:20]


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
    return path


_blobs = {}


def blob(settings):
    key = tuple(sorted(settings.items()))
    if key not in _blobs:
        path = os.path.join(work, f"s{len(_blobs)}.blob")
        subprocess.run([host, "--module", module, "--settings", path, "set"] +
                       [f"{k}={v}" for k, v in key], check=True, capture_output=True)
        _blobs[key] = path
    return _blobs[key]


def report(text):
    text = masked(text.encode()).decode()
    return " | ".join(l for l in text.replace(work, "<w>").splitlines() if not l.startswith("statement: "))


def own_blob(settings, name):
    """A copy of the settings blob for one run: the host writes the settings back after each call."""
    path = os.path.join(work, "run-" + sha(name.encode()) + ".blob")
    shutil.copyfile(blob(settings), path)
    return path


def receive(name, settings, infile):
    out = os.path.join(work, "ans-" + sha(name.encode()) + ".xml")
    b = own_blob(settings, name)
    r = subprocess.run([host, "--module", module, "--settings", b, "--prop", f"ImportFile={infile}",
                        "receive", out], capture_output=True, text=True)
    os.remove(b)
    h = "-"
    if os.path.exists(out):
        with open(out, "rb") as f:
            h = sha(f.read())
        os.remove(out)
    return f"{name}\trc={r.returncode}\t{h}\t{report(r.stdout + r.stderr)}"


def send(name, settings, infile):
    d = os.path.join(work, "out-" + sha(name.encode()))
    os.mkdir(d)
    s = dict(settings, ExportPath=d + "/")
    b = own_blob(s, name)
    r = subprocess.run([host, "--module", module, "--settings", b, "send", infile], capture_output=True, text=True)
    os.remove(b)
    files = []
    for f in sorted(os.listdir(d)):
        with open(os.path.join(d, f), "rb") as fh:
            files.append(masked(f.encode()).decode() + "=" + sha(masked(fh.read())))
        os.remove(os.path.join(d, f))
    os.rmdir(d)
    rep = re.sub(r"written: \S+", "written", report(r.stdout + r.stderr))
    return f"{name}\trc={r.returncode}\t{' '.join(files) or '-'}\t{rep}"


def mutations(data, n, seed):
    rnd = random.Random(seed)
    out = []
    for i in range(n):
        b = bytearray(data)
        for _ in range(rnd.randint(1, 4)):
            if not b:
                break
            p = rnd.randrange(len(b))
            k = rnd.randrange(6)
            if k == 0:
                del b[p:p + rnd.randint(1, 40)]
            elif k == 1:
                b[p] = rnd.choice(b":/?{}<>&-\r\n 0123456789CDRN,.x\x00\xc3\xa9")
            elif k == 2:
                b[p:p] = b[rnd.randrange(len(b)):][:rnd.randint(1, 60)]
            elif k == 3:
                b = b[:p]
            elif k == 4:
                b[p:p] = rnd.choice([b"\r\n", b"\n", b":61:", b":86:", b"?2", b"&amp;", b"&#0;", b"]]>", b"-}"])
            else:
                q = rnd.randrange(len(b))
                b[p], b[q] = b[q], b[p]
        out.append(bytes(b))
    return out


def main():
    cases = []  # (kind, name, settings, path)
    gen_run = lambda script, *a: subprocess.run(["python3", os.path.join(gen, script)] + list(a), check=True,
                                                capture_output=True)
    # MT940
    mt = {"example": open(os.path.join(src, "examples", "statement.sta"), "rb").read()}
    seeds = os.path.join(src, "fuzz", "corpus", "mt940")
    for f in sorted(os.listdir(seeds)):
        mt["seed-" + f] = open(os.path.join(seeds, f), "rb").read()[2:]
    gen_run("gen_mt940.py", "300", os.path.join(work, "g.sta"))
    g = open(os.path.join(work, "g.sta"), "rb").read()
    mt["gen300"] = g
    mt["gen300-lf"] = g.replace(b"\r\n", b"\n")
    mt["gen300-1250"] = g.replace(b"Payment", "Platba žluťoučký".encode("cp1250"))
    mt["gen300-utf8"] = g.replace(b"Payment", "Platba žluťoučký".encode())
    variants = [{}, {"StructuredBankStatement": "A", "MT940SEPA": "A", "UseBookDate": "A", "TrimZeros": "N"},
                {"NumberDelimiter": ".", "RecogniseOwnBankAccount": "N", "ImportEncoding": "1"},
                {"ForeignAccountPrefix": "0300", "ShortAccountName": "1234567890"}]
    for name, data in mt.items():
        p = write(os.path.join(work, "mt-" + name), data)
        for bank in range(BANKS):
            for vi, v in enumerate(variants):
                cases.append(("r", f"mt940/{name}/bank{bank}/v{vi}", dict(v, Bank=str(bank)), p))
        for mi, m in enumerate(mutations(data, 60, name)):
            p = write(os.path.join(work, f"mt-{name}-m{mi}"), m)
            for bank in (9, 8, 15, 35, 42, 50, 28):
                cases.append(("r", f"mt940/{name}/mut{mi}/bank{bank}", {"Bank": str(bank)}, p))
    # camt.053
    cm = {}
    seeds = os.path.join(src, "fuzz", "corpus", "camt")
    for f in sorted(os.listdir(seeds)):
        cm["seed-" + f] = open(os.path.join(seeds, f), "rb").read()[1:]
    gen_run("gen_camt.py", "40", os.path.join(work, "g.xml"))
    g = open(os.path.join(work, "g.xml"), "rb").read()
    cm["gen40"] = g
    text = g.decode().replace("Firma ", "Firma Žluťoučký kůň &amp; <![CDATA[spol. <s>]]> ")
    text = text.replace("<Ustrd>Faktura", "<!-- c --><Ustrd>Faktura &#x10D;&#382;")
    for enc, label in (("utf-8", "UTF-8"), ("utf-16-le", "UTF-16"), ("utf-16-be", "UTF-16"),
                       ("iso-8859-2", "ISO-8859-2"), ("cp1250", "windows-1250"), ("iso-8859-1", "ISO-8859-1"),
                       ("cp852", "IBM852")):
        t = text.replace('encoding="UTF-8"', f'encoding="{label}"')
        try:
            b = t.encode(enc, "xmlcharrefreplace")
        except LookupError:
            continue
        if enc.startswith("utf-16"):
            b = ("\ufeff" + t).encode(enc)
        cm["gen40-" + enc] = b
    cm["gen40-nodecl"] = text.split("\n", 1)[1].encode()
    cm["gen40-bom"] = b"\xef\xbb\xbf" + text.encode()
    # Shapes the entry-by-entry reading must read as the whole tree does.
    stmt2 = ("<Stmt><Id>2</Id><LglSeqNb>7</LglSeqNb><Acct><Id><Othr><Id>123-456/0800</Id></Othr></Id></Acct>"
             + g.decode().split("\n")[2] + "</Stmt>")
    cm["gen40-two-stmts"] = g.replace(b"</Stmt>", b"</Stmt>" + stmt2.encode(), 1)
    cm["gen40-acct-after"] = g.replace(b"</Stmt>", b"<Acct><Id><IBAN>SK00</IBAN></Id></Acct></Stmt>")
    cm["gen40-seq-after"] = g.replace(b"<LglSeqNb>1</LglSeqNb>", b"").replace(b"</Stmt>", b"<LglSeqNb>9</LglSeqNb></Stmt>")
    cm["gen40-bad-seq2"] = g.replace(b"</Stmt>", b"</Stmt>" + stmt2.replace("<LglSeqNb>7", "<LglSeqNb>x7").encode(), 1)
    cm["gen40-second-list"] = g.replace(b"</BkToCstmrStmt>", b"</BkToCstmrStmt><BkToCstmrStmt>" +
                                        stmt2.encode() + b"</BkToCstmrStmt>")
    cm["gen40-lower-list"] = g.replace(b"BkToCstmrStmt>", b"bktocstmrstmt>")
    cm["gen40-pi-ntry"] = g.replace(b"<Ntry>", b"<?Ntry x?><Ntry>", 2)
    cm["gen40-nested-ntry"] = g.replace(b"<Sts>BOOK</Sts>", b"<Sts>BOOK</Sts><Ntry><Amt Ccy=\"EUR\">1</Amt></Ntry>", 3)
    cm["gen40-ns-prefix"] = g.replace(b"<Document xmlns=", b"<c:Document xmlns:c=").replace(b"</Document>", b"</c:Document>")
    cm["gen40-fee"] = g.replace(b"<NtryDtls>", b"<NtryDtls><AddtlNtryInf>Platba /KOM.12,50/ x</AddtlNtryInf>", 5)
    cm["gen40-bad-fee"] = g.replace(b"<NtryDtls>", b"<NtryDtls><AddtlNtryInf>/KOM.1x/</AddtlNtryInf>", 1)
    cm["gen40-trailing-garbage"] = g + b"<x/>"
    cm["gen40-undeclared-1250"] = text.encode("cp1250", "xmlcharrefreplace").replace(b' encoding="UTF-8"', b"")
    for name, data in cm.items():
        d = os.path.join(work, "camt-" + name)
        os.mkdir(d)
        p = write(os.path.join(d, "s.xml"), data)
        for bank in (0, 4, 8, 9, 15, 25, 28, 35, 39, 42, 50, 54, 56, 58):
            for enc in ("0", "1"):
                s = {"Bank": str(bank), "SEPAStatementMode": "1", "ImportEncoding": enc, "SEPAImportPath": d}
                cases.append(("r", f"camt/{name}/bank{bank}/enc{enc}", s, p))
        for mi, m in enumerate(mutations(data, 60, name)):
            d = os.path.join(work, f"camt-{name}-m{mi}")
            os.mkdir(d)
            p = write(os.path.join(d, "s.xml"), m)
            for bank in (9, 56):
                s = {"Bank": str(bank), "SEPAStatementMode": "1", "ImportEncoding": "1", "SEPAImportPath": d}
                cases.append(("r", f"camt/{name}/mut{mi}/bank{bank}", s, p))
    # payment orders
    od = {}
    seeds = os.path.join(src, "fuzz", "corpus", "hbd_order")
    for f in sorted(os.listdir(seeds)):
        od["seed-" + f] = open(os.path.join(seeds, f), "rb").read()[1:]
    for kind in ("sepa", "domestic"):
        gen_run("gen_order.py", "30", os.path.join(work, "o.xml"), kind)
        od["gen30-" + kind] = open(os.path.join(work, "o.xml"), "rb").read()
    due = (today + datetime.timedelta(days=30)).strftime("%Y%m%d").encode()
    for kind in ("sepa", "domestic"):
        od[f"gen30-{kind}-due"] = od["gen30-" + kind].replace(b"20240603", due)
    od["gen30-sepa-esc"] = od["gen30-sepa"].replace("Úhrada faktury".encode(), "Úhrada <&amp;> \"'&#x10D; €".encode())
    for name, data in od.items():
        p = write(os.path.join(work, "ord-" + name), data)
        for bank in range(BANKS):
            for mode in ("0", "1", "2", "3"):
                s = {"Bank": str(bank), "SEPAOrderMode": mode, "SEPAExportFileExt": "XML"}
                cases.append(("s", f"order/{name}/bank{bank}/mode{mode}", s, p))
        for bank in (8, 9, 15, 35):
            for v in ({"SEPAOrderEncoding": "0"}, {"SEPAOrderEncoding": "2"}, {"SEPAOrderFormat": "2"},
                      {"SEPAOrderFormat": "3"}, {"ExportEncoding": "1"}, {"RemoveDiacritics": "N"}):
                s = dict(v, Bank=str(bank), SEPAOrderMode="2", SEPAExportFileExt="XML")
                cases.append(("s", f"order/{name}/bank{bank}/{'-'.join(f'{k}{x}' for k, x in v.items())}", s, p))
        for mi, m in enumerate(mutations(data, 40, name)):
            p = write(os.path.join(work, f"ord-{name}-m{mi}"), m)
            for bank in (15, 9):
                s = {"Bank": str(bank), "SEPAOrderMode": "2", "SEPAExportFileExt": "XML"}
                cases.append(("s", f"order/{name}/mut{mi}/bank{bank}", s, p))
    if big:
        gen_run("gen_mt940.py", "100000", os.path.join(work, "big.sta"))
        cases.append(("r", "big/mt940", {"Bank": "9"}, os.path.join(work, "big.sta")))
        os.mkdir(os.path.join(work, "bigcamt"))
        gen_run("gen_camt.py", "100000", os.path.join(work, "bigcamt", "camt.xml"))
        cases.append(("r", "big/camt", {"Bank": "9", "SEPAStatementMode": "1", "ImportEncoding": "1",
                                        "SEPAImportPath": os.path.join(work, "bigcamt")},
                      os.path.join(work, "bigcamt", "camt.xml")))
        gen_run("gen_order.py", "10000", os.path.join(work, "bigorder.xml"), "sepa")
        cases.append(("s", "big/sepa", {"Bank": "15", "SEPAOrderMode": "2", "SEPAExportFileExt": "XML"},
                      os.path.join(work, "bigorder.xml")))
    for c in cases:  # settings blobs made before the runs start
        blob(c[2] if c[0] == "r" else dict(c[2], ExportPath=os.path.join(work, "out-" + sha(c[1].encode())) + "/"))
    with cf.ThreadPoolExecutor(3) as ex:
        lines = list(ex.map(lambda c: (receive if c[0] == "r" else send)(c[1], c[2], c[3]), cases))
    with open(outfile, "w") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{len(lines)} cases written to {outfile}")
    subprocess.run(["rm", "-rf", work])


main()
