#pragma once
#include "core/frmCad_SPMestreDetalhe.h"
#include "core/ui/WidgetsQt.h"

#include <functional>

class TDataEdt;
class TIntegerEdt;
class TfrmCadHistorico;

// "Cadastro de Protocolo do QJX": the protocols of the group's quality system, with their history on a
// detail page ("Histórico"). The number comes from the server; the requester and each entry's author are
// the logged user's QJX user.
class TfrmCadProtocoloQJX : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadProtocoloQJX(QWidget *parent = nullptr);

    TIntegerEdt *edtNumero;
    TDataEdt *edtData;
    QLineEdit *edtAssunto;
    QPlainTextEdit *mmoDescricao;
    QComboBox *cbbTipoProtocolo, *cbbDestino, *cbbStatus;
    QWidget *tbsHistorico;
    QPushButton *btnIncluirHistorico;
    QTreeWidget *lsvHistorico;

    void MontaHistorico();
    void btnIncluirHistoricoClick();
    void SetFields() override;
    void Foco() override;

    // Shows the history dialog (modally by default; tests answer it); its result.
    std::function<int(TfrmCadHistorico *)> MostraHistorico;

public slots:
    void tbtIncluiClick() override;

protected:
    QString CondicaoBusca(int item, const QString &texto, QVariantMap &params) override;
};
