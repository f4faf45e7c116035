#pragma once
// The partner network's report windows: services offered, classification, services performed (by
// partner and by login), guides issued, visits and partners registered.
#include "contracts/relatorios/frmImpContratoPai.h"

namespace conveniados { struct FiltroPeriodo; }

class TfrmImpListaServicos : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpListaServicos(QWidget *parent = nullptr);
    QComboBox *cbbCidade, *cbbBairro, *cbbRegional, *cbbFilial;
    QListWidget *clbServicos;
    QCheckBox *chkTodos;
    QPushButton *btnVisualizar;
    void btnVisualizarClick();

protected:
    void FormShow() override;
};

class TfrmRelConveniadosClassificacao : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmRelConveniadosClassificacao(QWidget *parent = nullptr);
    QListWidget *clbClassificacao;
    QCheckBox *chkTodos;
    QPushButton *btnVisualizar;
    void btnVisualizarClick();

protected:
    void FormShow() override;
};

// A branch, a partner or user and a period; the child chooses the lists and builds the report.
class TfrmImpPeriodoConveniados : public TfrmImpContratoPai {
    Q_OBJECT
public:
    TfrmImpPeriodoConveniados(const QString &titulo, QWidget *parent);
    QComboBox *cbbCidade = nullptr, *cbbFilial = nullptr, *cbbConveniado = nullptr, *cbbUsuario = nullptr;
    QLineEdit *edtDe = nullptr, *edtAte = nullptr;

protected:
    // The chosen keys and the period; false when a date is invalid.
    bool LeFiltro(conveniados::FiltroPeriodo &f);
    void PreencheListas();
    QString Periodo(const QString &prefixo) const;
};

class TfrmImpAtendimentos : public TfrmImpPeriodoConveniados {
    Q_OBJECT
public:
    explicit TfrmImpAtendimentos(QWidget *parent = nullptr);
    QPushButton *btnVisualizar;
    void btnVisualizarClick();

protected:
    void FormShow() override;
};

class TfrmImpAtendimentoConveniadosLogin : public TfrmImpPeriodoConveniados {
    Q_OBJECT
public:
    explicit TfrmImpAtendimentoConveniadosLogin(QWidget *parent = nullptr);
    QPushButton *btnVisualizar;
    void btnVisualizarClick();

protected:
    void FormShow() override;
};

class TfrmImpGuiasGeradas : public TfrmImpPeriodoConveniados {
    Q_OBJECT
public:
    explicit TfrmImpGuiasGeradas(QWidget *parent = nullptr);
    QPushButton *btnAnalitico, *btnSintetico;
    void btnAnaliticoClick();
    void btnSinteticoClick();

protected:
    void FormShow() override;
};

class TfrmImpListaVisitaConveniados : public TfrmImpPeriodoConveniados {
    Q_OBJECT
public:
    explicit TfrmImpListaVisitaConveniados(QWidget *parent = nullptr);
    QPushButton *btnVisualizar;
    void btnVisualizarClick();

protected:
    void FormShow() override;
};

class TfrmImpConveniadosCadastrado : public TfrmImpPeriodoConveniados {
    Q_OBJECT
public:
    explicit TfrmImpConveniadosCadastrado(QWidget *parent = nullptr);
    QPushButton *btnVisualizar;
    void btnVisualizarClick();

protected:
    void FormShow() override;
};

class TfrmImpListaDeProfissionais : public TfrmImpContratoPai {
    Q_OBJECT
public:
    explicit TfrmImpListaDeProfissionais(QWidget *parent = nullptr);
    QComboBox *cbbRegional, *cbbFilial, *cbbEspecialidade, *cbbProfissional, *cbbCidade, *cbbBairro;
    QPushButton *btnVisualizar;
    void btnVisualizarClick();

protected:
    void FormShow() override;

private:
    void MontaFilial();
    void MontaProfissional();
    void MontaCidade();
    void MontaLocal();
    QList<int> FiliaisListadas() const;
};
