/*
 * Lets the report screens ask for a contract through a replaceable function, falling back on the
 * contract search when none is set.
 */
#include "reports/telas/EscolhaDeContrato.h"

#include "contracts/busca/frmLocalizaContrato.h"

namespace gerenciais {

std::function<int(QWidget *)> &EscolhedorDeContrato()
{
    static std::function<int(QWidget *)> f;
    return f;
}

int EscolheContrato(QWidget *origem)
{
    if (EscolhedorDeContrato())
        return EscolhedorDeContrato()(origem);
    return contrato::EscolheContrato(origem).value(QStringLiteral("idContrato")).toInt();
}

} // namespace gerenciais
