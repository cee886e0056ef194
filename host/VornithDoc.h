#pragma once
// The single document: it holds no data.
#include "platform/ui/Framework.h"

class CVornithDoc : public CDocument {
public:
    ~CVornithDoc() override = default;
    BOOL OnNewDocument() override { return CDocument::OnNewDocument(); }
    void Serialize(CArchive&) override {}
};
