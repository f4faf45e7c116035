#pragma once
// Follow-up of electronic signatures: contracts or pre-contracts with the state of their sends, the send
// dialog for the selected one and the download of its signed document.
#include "core/frmSimples.h"
#include "documents/signature/ConfigAssinatura.h"
#include "documents/signature/ListaAssinaturas.h"
#include "core/ui/WidgetsQt.h"

#include <functional>

class TDataEdt;
class TIntegerEdt;
class TRadioGrupo;

class TfrmSolicitacaoAssinaturaEletronica : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmSolicitacaoAssinaturaEletronica(QWidget *parent = nullptr);

    // List columns: the visible ten, then the hidden channel, sale, branch, platform and document key.
    enum Coluna { colContrato, colAdesao, colCliente, colFone, colEmail, colStatus, colDataStatus, colCadastro,
                  colAssinarAte, colFilial, colCanal, colVenda, colIdFilial, colPlataforma, colChave };

    int qtdVisibilidadeFilial = 0;
    assinatura::ConfigAssinatura Config;

    QComboBox *cbbRegional, *cbbFilial, *cbbFiltroData, *cbbPlataforma, *cbbStatusAssinatura;
    TDataEdt *edtDtIni, *edtDtFim;
    TIntegerEdt *edtContrato;
    TRadioGrupo *rgTipoContrato;
    QCheckBox *chbFlagAssinatura;
    QPushButton *btnAtualizar, *btnAssinatura, *btnDownloadDoc;
    QTreeWidget *LSV;
    QLabel *lblQuantidade;

    void MontaRegionais();
    void MontaFiliais();
    void MontaLista();
    void btnAssinaturaClick();
    void btnDownloadDocClick();
    void LSVColumnClick(int coluna);

    // The folder chosen for a download (empty: none); tests replace it.
    static std::function<QString(QWidget *)> &EscolhePasta();
    // Opens the send dialog for a line; tests replace it.
    static std::function<void(QWidget *, const assinatura::LinhaAcompanhamento &, bool preContrato)> &AbreEnvio();

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    assinatura::FiltroAssinaturas Filtro() const;
    void AtualizaBotoes();
    QList<assinatura::LinhaAcompanhamento> m_linhas;
    int m_ultimaColuna = 0;
    bool m_crescente = true;
};
