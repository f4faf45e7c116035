#pragma once
// Manual after-sales confirmation: the sales waiting after an unsuccessful contact (statuses 3, 4 and 5)
// that already carry a stored document, and the confirmation that audits one of them.
#include <QDate>
#include <QList>
#include <QString>

namespace db { class Connection; }
namespace net { class TArmazenamento; }

namespace aftersales {

struct FiltroMonitoramento {
    int idRegional = 0;     // 0: every regional
    int idFilial = 0;       // 0: every branch
    bool porContrato = false;
    int cdContrato = 0;     // with porContrato
    QDate dtInicio, dtFim;  // sale-date period otherwise (the end day included)
};

struct LinhaMonitoramento {
    int idVenda = 0;
    QDate dtVenda;
    QString cdContrato, nmCliente, dsUrlArquivo;
    int idPosVendaStatus = 0, idPosVenda = 0, QtdComissao = 0;
};

// The listed sales, by sale date.
QList<LinhaMonitoramento> ListaMonitoramento(const FiltroMonitoramento &f, db::Connection *c = nullptr);

// Confirms the after-sales of the sale in one transaction: the record becomes audited ("Pós-Venda
// Realizada Manualmente") with its history row and, when the sale has no commission yet, the seller's
// commissions. The server locks the record and refuses a sale no longer waiting in 3, 4 or 5, a sale
// registered by the user himself and a user without the screen's code; a refusal throws and leaves
// nothing written. Returns the number of commission rows written.
int ConfirmaPosVendaManual(int idVenda, db::Connection *c = nullptr);

// A temporary local copy of a listed document: an address beginning "http" is fetched from there, any
// other entry from the group's bucket under "pre-contrato/". Throws with the reason when it cannot.
QString CopiaDocumento(net::TArmazenamento &armazenamento, const QString &dsUrlArquivo, const QString &pasta);

} // namespace aftersales
