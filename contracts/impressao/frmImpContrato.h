#pragma once
#include "contracts/impressao/ImpressaoContrato.h"
#include "core/frmSimples.h"
#include "core/db/Query.h"

class DataGrid;

// Contract (or pre-contract) printing: a contract search with the three print buttons. Other screens
// print without showing it through ImprimeContrato.
class TfrmImpContrato : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpContrato(QWidget *parent = nullptr);
    ~TfrmImpContrato() override;

    QComboBox *cmbLocalizaPor;
    QLineEdit *edtLocaliza;
    QRadioButton *rdbSomenteAssociados, *rdbAssociadosEDependentes;
    DataGrid *dbg;
    QPushButton *btnImprime, *btnVisualiza, *btnVisualizaNOVO;
    db::Query qry;
    bool FocalizaLista = true;

    // Steering fields and the print itself.
    bool flPermissaoImpressaoSemHistorico = false;
    TImpressaoContrato Impressao;
    OpcoesImpressaoContrato &Opcoes = Impressao.Opcoes;

    void Montaqry();
    bool TemHistoricoImpressao();
    bool ImpressaoPermitida();
    void btnVisualizaClick();
    void btnVisualizaNOVOClick();
    void btnImprimeClick();
    void ImprimeContratoTexto();

    // The program's session, boxes and services for a print.
    static const TSessaoUsuario &SessaoDoPrograma();
    static ServicosImpressao ServicosDoPrograma();

    // Prints a contract found by its code without showing the screen, with the caller's options:
    // the Word rule of "Visualiza" picks the path, or with `soModelos` the report templates are printed
    // as they are (the contract e-mail's document, which skips the print-history rule). Returns false
    // after telling the user why nothing was printed. The signature names and the stored object come
    // back in `saida` when asked.
    static bool ImprimeContrato(const QString &cdContrato, const OpcoesImpressaoContrato &opcoes,
                                TImpressaoContrato *saida = nullptr, bool soModelos = false);

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;

private:
    bool confere();
    void imprime(const std::function<void()> &caminho, const QString &aguarde, bool confereRegra = true);
    void preparaLinha();
};
