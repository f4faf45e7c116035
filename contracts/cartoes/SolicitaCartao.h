#pragma once
// Free and commercial member-card requests of a contract: the branch's free-card figures and the
// registration of each card (fee invoice "CRT" + number, back-office request, card row), each card in
// its own transaction.
#include "core/util/Dinheiro.h"

#include <QDate>
#include <QStringList>

namespace db { class Connection; }

namespace cartoes {

struct CartoesGratuitos {
    int qtdAtivos = 0, qtdCartoesGratuitos = 0, qtdCartoesPermitidos = 0;
};
CartoesGratuitos ContaCartoesGratuitos(int idFilialUsuario, int idFilial, db::Connection *c = nullptr);
// The refusals of the free-card check, in order (none, one or both).
QStringList RecusasCartoesGratuitos(const CartoesGratuitos &g);
// The refusal of a quantity beyond what the branch may still give; empty when it fits.
QString RecusaQuantidadeGratuita(const CartoesGratuitos &g, int quantidade);

// Writes `quantidade` cards, each in its own transaction; stops at the first refusal or error, whose
// text goes to `erro`. Returns the references written.
QStringList RegistraCartoes(int idContrato, int idFilial, bool gratuito, const util::Dinheiro &vlCartao,
                            const QDate &validade, int quantidade, QString *erro = nullptr, db::Connection *c = nullptr);

} // namespace cartoes
