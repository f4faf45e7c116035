#pragma once
#include "core/frmSimples.h"
#include "core/ui/ArvoreMarcavel.h"
#include "core/uClasses.h"

class TIntegerEdt;

// "Incluir Protocolo no Sprint": filters the protocols and takes the checked ones, a department and a responsible.
class TfrmIncluirProtocoloNoSprint : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmIncluirProtocoloNoSprint(QWidget *parent = nullptr);

    QLineEdit *edtDtInicio, *edtDtFim, *edtDsTitulo;
    QComboBox *cmbDestino, *cmbAssunto, *cmbFilial, *cmbStatusSolicitacao, *cmbStatusProducao, *cmbSolicitante,
        *cmbFiltroDepartamento, *cmbResponsavel;
    TIntegerEdt *edtNnProtocolo;
    QCheckBox *chbNaoEstaoEmSprint, *chbMarcarTodos;
    TArvoreMarcavel *lsvProtocolos;
    QLabel *lblQtProtocolos;

    QList<TproProtocolo> Protocolos;   // one per list row

    void MontaProtocolos();
    void MontaAssuntos();
    void MontaStatusProducao();
    void MontaResponsaveis();
    QList<TproProtocolo> Marcados() const;
    void btnOKClick();

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;
};
