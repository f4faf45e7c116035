#pragma once
// The promotions a sale reads: the waiting-period and adhesion promotions in force for its date, type,
// branch and seller role, the referral promotion, and the referral contract's checks.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace venda {

struct TcomPromocaoVendaCarenciaValorAdesao {
    int idPromocao = 0;
    QString nmPromocao;
    QDateTime dtInicio, dtFinal;
    bool flZeraCarencia = false;
    bool flZeraAdesao = false;
    bool flObrigatoria = false;
    bool flCarenciaReduzida = false;
    int nnQtdDias = 0;
};

// The promotions in force (at least one effect), by name, plus the sale's own promotion whatever its
// period and links. Empty without a sale date.
QList<TcomPromocaoVendaCarenciaValorAdesao> MontaPromocao(const QDate &dtVenda, int idTipoVenda, int idFilial,
                                                           int idCargo, int idPromocaoDaVenda);
// Index of the first mandatory promotion of the list, -1 when none.
int IndicePromocaoObrigatoria(const QList<TcomPromocaoVendaCarenciaValorAdesao> &lista);
// The proposed waiting-period date of a service under a promotion (none: the sale date plus 90 days).
QDate DataCarenciaProposta(const QDate &dtVenda, const TcomPromocaoVendaCarenciaValorAdesao *promocao);

// The referral promotion in force for the date, type and branch; 0 when none.
int PromocaoIndicouGanhou(const QDate &dtVenda, int idTipoVenda, int idFilial);

// The referral contract checked for a referral promotion: its text ("cdContrato - Titular") when accepted,
// else the refusal's message.
struct ResultadoIndicacao {
    bool aceito = false;
    QString mensagem;
    QString texto;
};
ResultadoIndicacao ValidaContratoIndicacao(int idContrato, int idPromocaoIndicouGanhou);

} // namespace venda
