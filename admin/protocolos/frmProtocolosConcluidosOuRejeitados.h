#pragma once
#include "core/frmSimples.h"
#include "core/db/Query.h"

#include <functional>

// The logged user's protocols that wait for his answer: approve or reprove a concluded one,
// acknowledge a rejected one.
class TfrmProtocolosConcluidosOuRejeitados : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmProtocolosConcluidosOuRejeitados(QWidget *parent = nullptr);

    QTreeWidget *lsvProtocolo;
    QTreeWidget *lsvHistorico;
    QPushButton *btnMarcarComoLido;
    QPushButton *btnAprovar;
    QPushButton *btnReprovar;
    db::Query qryProtocolo;

    // Fills the list; the number of rows.
    Q_INVOKABLE int MontaProtocolos();
    void MontaHistorico();
    // Records the concluded protocols without approval as seen (done when the window closes).
    void RegistraConclusoesVistas();
    // The reason of a reproval (an input box by default); false when cancelled.
    std::function<bool(QString &)> PedeMotivo;

public slots:
    void lsvProtocoloSelectItem();
    void btnAprovarClick();
    void btnReprovarClick();
    void btnMarcarComoLidoClick();
    void lsvProtocoloDblClick();

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;

private:
    // Selection check, confirmation and the answer itself; false when nothing was done.
    bool responde(const QString &semSelecao, const QString &pergunta, const std::function<bool(int)> &acao);
    int selecionado() const;
    QString numeroSelecionado() const;
};
