// The object as XML: its fixed fields in their normalised text form, then
// the objects and collections it owns, each written by its own object. The
// system has no reader for this form: the loads leave the object alone.
#include "uBusObj.h"

#include "Classes.h"
#include "uZRLMemoryStream.h"
#include "uXML.h"

void TZvCustomBusinessObject::SaveToXMLDocument(const IRef<IZvXMLDOMDocument>& ADocument) {
  // A cursor of our own: the caller's stays where it was.
  IRef<IZvXMLDOMDocument> element = ADocument->Clone();
  element->CreateChildElement(ClassName());
  element->SetAttributeValue(u"ID", GetOID());

  std::vector<PZvBusinessFieldDescRecord> owned;
  for (int32_t i = 0; i < GetCount(); ++i) {
    PZvBusinessFieldDescRecord d = fFStructure->GetDesc(i);
    if (ZvHasFieldKind(d->Kind, fkOwned)) {
      owned.push_back(d);
      continue;
    }
    std::unique_ptr<TZvParameter> value(TZvParameter::CreateFromDataType(d->DataType, d->Name));
    try {
      // Read alone, with protection applied, as every caller of the list
      // reads: one refused field leaves the others alone.
      TZvParameters scratch;
      scratch.Add(value->Clone());
      GetFieldValues(&scratch, false);
      value.reset(scratch[0]->Clone());
    } catch (const std::exception&) {
      // A value the user may not read (or that fails to read) is written
      // as its type's empty value; the export goes on.
    }
    UnicodeString name = d->Name;
    size_t cut = name.find(u'$');
    if (cut != UnicodeString::npos) name = name.substr(0, cut);
    IRef<IZvXMLDOMDocument> field = element->Clone();
    field->CreateChildElement(name);
    field->CreateChildTextNode(value->GetAsNormalizedString());
  }

  for (PZvBusinessFieldDescRecord d : owned) {
    if (ZvHasFieldKind(d->Kind, fkObjectLink)) {
      IRef<IZvBusinessMoniker> m = ResolveReference(d->Code);
      if (!m || m->GetIsNull()) continue;
      Supports<IZvBusinessData>(m->GetBusinessObject())->SaveToXMLDocument(element);
    } else if (ZvHasFieldKind(d->Kind, fkObjectCollection)) {
      IRef<IZvXMLDOMDocument> collection = element->Clone();
      collection->CreateChildElement(d->Name);
      IRef<IZvBusinessMonikerCollection> rows = ResolveLoadedCollectionReference(d->Code);
      for (int32_t i = 0; rows && i < rows->GetCount(); ++i)
        Supports<IZvBusinessData>(rows->GetBusinessObject(i))->SaveToXMLDocument(collection);
    }
  }
}

void TZvCustomBusinessObject::SaveToXMLStream(TStream* AStream) {
  IRef<IZvXMLDOMDocument> document = ZvCreateXMLDOMDocument();
  document->CreateEmpty(u"KVOR-VQ-Data", u"");
  SaveToXMLDocument(document);
  // Only a finished document replaces what the stream held: the writer can
  // still refuse a text while it writes, so it writes aside first.
  TZRLMemoryStream bytes;
  document->SaveToStream(bytes, 65001);
  AStream->SetSize(0);
  AStream->SetPosition(0);
  AStream->WriteBuffer(bytes.Memory(), bytes.Size());
}

void TZvCustomBusinessObject::SaveToXMLFile(const UnicodeString& AFileName) {
  // Written beside the file and renamed into place: whole or not at all.
  TZRLMemoryStream stream;
  SaveToXMLStream(&stream);
  stream.SaveToFile(AFileName);
}
