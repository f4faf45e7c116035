#pragma once
#include "admin/sistemas/PublicacaoDeVersao.h"
#include "admin/sistemas/VersaoSistema.h"
#include "core/frmCad_SPMestreDetalhe.h"

#include <functional>

class TfrmEditaVersaoSistema;

// "Cadastro de Sistemas": systems, their versions (page "Versões") and this workstation's release
// settings (page "Configuração").
class TfrmCadSistema : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadSistema(QWidget *parent = nullptr);

    int idVersaoSistema = 0;
    TConfiguracaoPublicacao Configuracao;

    QLineEdit *edtNmSistema;
    QCheckBox *chbFlTodasVersoesAtivas, *chbFlExibirNoPortal, *chbFlWindows, *chbFlWeb;
    QLineEdit *edtDsArquivoOrigem1MODELO, *edtDsArquivoOrigem2MODELO, *edtDsArquivoDestinoMODELO, *edtDsParametrosMODELO,
        *edtDsWebOrigem1MODELO, *edtDsWebOrigem2MODELO;
    QWidget *tbsVersoes;
    QWidget *tbsConfiguracao;
    QPushButton *btnIncluirVersao, *btnAlterarVersao, *btnExcluirVersao, *btnAtivar, *btnDesativar, *btnVersaoMinima;
    QTreeWidget *lsvVersoes;
    QLineEdit *edtCaminhoSVN;
    QComboBox *cmbPastaSistemaSVN;
    QLineEdit *edtInnoSetup;
    QLineEdit *edtArquivoISS;

    // The versions shown, in list order.
    QList<TDadosVersao> Versoes;

    void MontaVersoes();
    void tbsConfiguracaoShow();
    void MontaPastasSVN();
    // Version actions; a dialog runner may replace the modal run (tests answer it).
    std::function<int(TfrmEditaVersaoSistema *)> ExecutaDialogo;
    void btnIncluirVersaoClick();
    void btnAlterarVersaoClick();
    void btnExcluirVersaoClick();
    void btnAtivarClick(bool ativar);
    void btnVersaoMinimaClick();
    const TDadosVersao *VersaoSelecionada() const;
    TModelosSistema Modelos() const;

private:
    void preparaDialogo(TfrmEditaVersaoSistema &d);
    bool executaDialogo(TfrmEditaVersaoSistema &d);
    // The selected version; nullptr after "Selecione uma versão para <acao>.".
    const TDadosVersao *versaoParaAcao(const QString &acao);
    // Asks, runs `muda` and shows its refusal before the list is read again; `recusada`: only its refusal.
    void mudaVersao(bool recusada, const QString &pergunta, const std::function<QString()> &muda);
};
