#pragma once
// Referral guides without a window: the contract's data with its permit, the chained lists (agreements in
// force of a speciality, the agreement's addresses and professionals) and the save's checks in order.
#include "partners/convenios/Conveniados.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QTime>

namespace convenios {

using TItens = QList<QPair<int, QString>>;

struct TContratoGuia {
    bool achado = false;
    int idContrato = 0, cdContrato = 0, idStatusAdimplenciaGuia = 0;
    QString nmStatus, nmStatusAdimplencia;
    QDate dtAdesao, dtNovaAdesao;
};
TContratoGuia ContratoDaGuia(int idContrato);

// Agreements in force today of partners with the speciality, or with a sub-partner of speciality 5:
// "name -  start a end".
TItens ConveniosDaEspecialidade(int idEspecialidade);
// The agreement's partner addresses: "street, number, district, city - UF".
TItens EnderecosDoConvenio(int idConvenio);
// Natural-person sub-partners of the agreement's legal-person partner with the speciality.
TItens ProfissionaisDoConvenio(int idConvenio, int idEspecialidade);

struct TDadosGuia {
    bool inclusao = true;
    int idContrato = 0, idPessoaPaciente = 0, permissao = 0, idEspecialidade = 0, idConvenio = 0, idEnderecoConveniado = 0;
    QDate dtAtendimento;
    QTime hrAtendimento;
};
// The save's eight checks, in order (the first failure).
std::optional<TRecusa> ValidaGuia(const TDadosGuia &d);

} // namespace convenios
