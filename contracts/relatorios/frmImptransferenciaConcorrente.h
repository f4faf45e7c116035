#pragma once
#include "contracts/relatorios/frmImpContratoPai.h"
#include "core/ui/Listas.h"

// Base of the two screens filtered by check lists of companies, regionals, administrative branches and
// branches (only branches of line of business 1), each list refilled from those above it.
class TfrmImpContratoListasPai : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpContratoListasPai(const QString &titulo, QWidget *parent = nullptr);

    QListWidget *clbEmpresa, *clbRegional, *clbFilialAdm, *clbFilial;
    QCheckBox *chkEmpresa, *chkRegional, *chkFilialAdm, *chkFilial;

    // Refills the lists below `nivel` (0 companies, 1 regionals, 2 administrative branches), unchecked.
    void Cascata(int nivel);
    void MontaEmpresas();

protected:
    QGroupBox *NovoGrupoRadio(const char *nome, const QString &titulo, const QStringList &itens,
                              QList<QRadioButton *> &botoes);
    static int Escolhido(const QList<QRadioButton *> &botoes);
    // The checked companies, regionals, administrative branches and branches into a filter of the reports.
    template <class Filtro>
    void LeLocais(Filtro &f) const
    {
        f.empresas = ui::MarcadosClb(clbEmpresa);
        f.regionais = ui::MarcadosClb(clbRegional);
        f.filiaisAdm = ui::MarcadosClb(clbFilialAdm);
        f.filiais = ui::MarcadosClb(clbFilial);
    }
};

// "Contratos Transferência": transferred contracts whose single plan was adhered to in a period, with the
// competitor they came from; analytic list and summaries.
class TfrmImptransferenciaConcorrente : public TfrmImpContratoListasPai {
    Q_OBJECT
public:
    explicit TfrmImptransferenciaConcorrente(QWidget *parent = nullptr);

    QListWidget *clbConcorrentes;
    QCheckBox *chkConcorrente;
    QLineEdit *edtIni, *edtFim;
    QGroupBox *rgTipoRelatorio, *rgFiltroConcorrente;
    QList<QRadioButton *> rbTipoRelatorio, rbFiltroConcorrente;   // "Tudo", "Analítico", "Sintético" / "Tudo", "Sim", "Não"
    QPushButton *btnVisualizar;

    void btnVisualizarClick();

protected:
    void FormShow() override;
};

// "Impressão Contratos por Mês Vencimento": contracts active in a competence month, as a workbook.
class TfrmImpContratosPorMesVencimento : public TfrmImpContratoListasPai {
    Q_OBJECT
public:
    explicit TfrmImpContratosPorMesVencimento(QWidget *parent = nullptr);

    QListWidget *clbArea, *clbMes;
    QCheckBox *chkArea, *chkMes;
    QLineEdit *edtCompetencia;
    QComboBox *cbbVencimento;
    QCheckBox *chkReajusteAniversario;
    QPushButton *btnExcel;

    void btnExcelClick();

protected:
    void FormShow() override;
};
