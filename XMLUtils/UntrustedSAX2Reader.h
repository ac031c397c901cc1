#pragma once

// A Xerces-C SAX2 reader set up for untrusted XML: no validation or schema processing,
// no external DTD or entity loaded, and a DOCTYPE refused as soon as the reader meets
// it, before its internal subset (entity declarations) is looked at.

#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>

#include <functional>

namespace Tessel::XMLUtils {

class UntrustedSAX2Reader : public xercesc::SAX2XMLReaderImpl {
public:
    // Sends content, error and lexical events to `handler`; `namespaces` switches
    // namespace processing. `refuseDoctype` is called at a DOCTYPE and must throw.
    UntrustedSAX2Reader(xercesc::DefaultHandler& handler, bool namespaces,
                        std::function<void()> refuseDoctype);

    // The reader passes a DOCTYPE on to a lexical handler only when it has a subset, so
    // the refusal hooks the reader's own callback.
    void doctypeDecl(const xercesc::DTDElementDecl&, const XMLCh* const, const XMLCh* const,
                     const bool, const bool) override;

private:
    std::function<void()> refuseDoctype_;
};

} // namespace Tessel::XMLUtils
