#pragma once
#include <QString>

namespace banking {

// The payer of a boleto as the caller passes him: the dispatcher's requests and the web-API accounts'
// take the same fields.
struct PagadorBoleto {
    int idLogradouro = 0;          // the payer's billing address (vwEndereco)
    bool flPessoaFisica = true;    // true: cdCPFCNPJ is a CPF
    QString nmSacado;
    QString cdCPFCNPJ;
    QString nnEndereco;
    int idFilial = 0;              // issuing branch, whose brand rule counts
};

} // namespace banking
