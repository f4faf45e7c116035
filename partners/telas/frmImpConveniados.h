#pragma once
// The partner network's report windows: services offered, classification, services performed (by
// partner and by login), guides issued, visits and partners registered.
#include "contracts/relatorios/frmImpContratoPai.h"

#include <functional>

namespace conveniados { struct FiltroPeriodo; }

// What the partner network's reports share: opening a report model over its queries.
class TfrmImpConveniadosPai : public TfrmImpContratoPai {
    Q_OBJECT
public:
    using TfrmImpContratoPai::TfrmImpContratoPai;

protected:
    // The queries a report reads: the main one and, where the model has it, the summary ("Resumo").
    using Abertura = std::function<void(db::Query &principal, db::Query &resumo)>;
    // Opens the queries (under the wait notice `aguarde`, none when empty), loads `modelo` with the main
    // query as `dataset` and the summary when `comResumo`, lets `variaveis` set its texts and shows it.
    void Visualiza(const QString &modelo, const QString &dataset, const QString &aguarde, const Abertura &abre, bool comResumo = false,
                   const std::function<void(report::Report &)> &variaveis = {});
};

class TfrmImpListaServicos : public TfrmImpConveniadosPai {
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

class TfrmRelConveniadosClassificacao : public TfrmImpConveniadosPai {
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

// A branch, a partner or user and a period; the child chooses the lists and builds the report. The lists
// are filled and the period set to today when the window shows.
class TfrmImpPeriodoConveniados : public TfrmImpConveniadosPai {
    Q_OBJECT
public:
    TfrmImpPeriodoConveniados(const QString &titulo, QWidget *parent);
    QComboBox *cbbCidade = nullptr, *cbbFilial = nullptr, *cbbConveniado = nullptr, *cbbUsuario = nullptr;
    QLineEdit *edtDe = nullptr, *edtAte = nullptr;

protected:
    void FormShow() override;
    // The branch list ("Filial", whose first entry reads `todos`), the partner list when `comConveniado`.
    void NovaFilial(const QString &rotulo, const QString &todos, bool comConveniado);
    // The user list ("Usuário..."), whose first entry reads `todos`.
    void NovoUsuario(const QString &rotulo, const QString &todos);
    // The period's two dates.
    void NovoPeriodo(const QString &rotuloDe);
    // The chosen keys and the period; false when a date is invalid.
    bool LeFiltro(conveniados::FiltroPeriodo &f);
    void PreencheListas();
    QString Periodo(const QString &prefixo) const;
    // Reads the filter and shows the report with the period's queries; `abre` opens them with the filter read.
    using AberturaDoPeriodo = std::function<void(db::Query &principal, db::Query &resumo, const conveniados::FiltroPeriodo &f)>;
    void VisualizaPeriodo(const QString &modelo, const QString &dataset, const QString &aguarde, const AberturaDoPeriodo &abre,
                          bool comResumo = false, const std::function<void(report::Report &)> &variaveis = {});
    // The report texts of the branch, the partner and the period ("Período De: ...").
    void TextosFilialConveniado(report::Report &r) const;
};

class TfrmImpAtendimentos : public TfrmImpPeriodoConveniados {
    Q_OBJECT
public:
    explicit TfrmImpAtendimentos(QWidget *parent = nullptr);
    QPushButton *btnVisualizar;
    void btnVisualizarClick();
};

class TfrmImpAtendimentoConveniadosLogin : public TfrmImpPeriodoConveniados {
    Q_OBJECT
public:
    explicit TfrmImpAtendimentoConveniadosLogin(QWidget *parent = nullptr);
    QPushButton *btnVisualizar;
    void btnVisualizarClick();
};

class TfrmImpGuiasGeradas : public TfrmImpPeriodoConveniados {
    Q_OBJECT
public:
    explicit TfrmImpGuiasGeradas(QWidget *parent = nullptr);
    QPushButton *btnAnalitico, *btnSintetico;
    void btnAnaliticoClick();
    void btnSinteticoClick();
};

class TfrmImpListaVisitaConveniados : public TfrmImpPeriodoConveniados {
    Q_OBJECT
public:
    explicit TfrmImpListaVisitaConveniados(QWidget *parent = nullptr);
    QPushButton *btnVisualizar;
    void btnVisualizarClick();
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

class TfrmImpListaDeProfissionais : public TfrmImpConveniadosPai {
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
