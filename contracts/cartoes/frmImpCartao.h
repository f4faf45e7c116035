#pragma once
#include "core/frmSimples.h"
#include "core/db/Query.h"
#include "contracts/cartoes/ImpressaoCartao.h"

// Which branch a card shows when it was requested at a branch other than the contract's.
class TfrmEscolherFilialCartao : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEscolherFilialCartao(QWidget *parent = nullptr);
    QLabel *LblFilialSolicita;
    QLabel *LblFilialContrato;
    QRadioButton *rbFilialSolicita;
    QRadioButton *rbFilialContrato;
    QPushButton *btnImprimir;
    QPushButton *btnCancelar;
protected:
    void FormShow() override;
};

// The contract's living dependants to print on the card, all ticked unless some are preselected. Enter
// confirms (unless "Cancelar" has the focus), Esc cancels.
class TfrmEscolherDependentes : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmEscolherDependentes(QWidget *parent = nullptr);
    QString cdContrato;
    QList<int> idPessoas;      // preselected (empty: all)
    QString NovosDependentes;  // names the branch asked for, one a line, shown to be ticked (empty: no memo)
    bool flRemacar = true;     // shows "Imprimir"
    QLabel *LblContrato;
    QLabel *LblServicos;
    QTreeWidget *Lsv;
    QLabel *lblMarque;
    QPlainTextEdit *MemDependentes;
    QCheckBox *chbTodos;
    QPushButton *btnImprimir;
    QPushButton *btnCancelar;
    // The ticked rows' persons, in list order.
    QList<int> Escolhidos() const;
protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
};

// The card desk: cards waiting to print, card messages, and the release of printed or held cards.
class TfrmImpCartao : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmImpCartao(QWidget *parent = nullptr);

    QTabWidget *pgc;
    QWidget *tbsCartoes, *tbsMensagens, *tbsLibera;
    QComboBox *cmbRegionais, *cmbFiliaisAdministrativas, *cmbFiliais;
    QTreeWidget *LsvCartoes;
    QRadioButton *rbEntregue, *rbExpedicao;
    QCheckBox *chbRotacionada;
    QDoubleSpinBox *edtTopo, *edtEsquerda;
    QPushButton *btnImprimir, *btnAtualizaLista;
    QComboBox *cmbRegionaisLiberaCartao, *cmbFiliaisAdministrativasLiberaCartao, *cmbFiliaisLiberaCartao;
    QRadioButton *rbRecemAlterado, *rbJaImpresso;
    QLineEdit *EdtImpressao;
    QTreeWidget *LsvLiberaCartao;
    QPushButton *btnLiberaCartao, *btnAtualizaListaLibera;
    QRadioButton *rbMensagensPadrao, *rbMensagensPersonalizadas;
    QLineEdit *EdtSlogan;
    QList<QLineEdit *> EdtMsg;
    QLabel *LblObs;

    db::Query qryCartoes;
    // How the card reaches the printer (tests replace it).
    cartoes::ImpressoraDeCartao Impressora;

    void MontaListaCartoes();
    bool EscolheFilialDoCartao(bool &filialContrato);
    bool EscolheDependentes(const QString &cdContrato, QList<int> &idPessoas);
    bool MontaListaLiberacao(bool validaData = true);

public slots:
    void btnImprimirClick();
    void btnLiberaCartaoClick();

protected:
    void FormShow() override;

private:
    void montaRegionais(QComboBox *r);
    void montaAdministrativas(QComboBox *r, QComboBox *a);
    void montaFiliais(QComboBox *r, QComboBox *a, QComboBox *f);
    void mensagensPersonalizadas(bool sim);
    bool m_montando = false;
};
