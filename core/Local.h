#pragma once
#include "core/Geral.h"

class QDomDocument;

// The one global context object of the program.
class TLocal : public TGeral {
public:
    TLocal();

    QDateTime dtVencimentoAux;

    // Address of a postal code from the configured postal-code service, as XML.
    // Throws when the service cannot be reached or does not answer XML.
    std::unique_ptr<QDomDocument> GetCEPXML(const QString &CEP);
};

extern TLocal *Local;
