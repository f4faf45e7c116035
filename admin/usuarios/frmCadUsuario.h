#pragma once
#include <QList>
#include <QPointer>
#include <array>

#include "admin/usuarios/AcessosUsuario.h"
#include "admin/usuarios/UsuarioCadastro.h"
#include "core/frmCad_SPMestreDetalhe.h"

class TFloatEdt;
class TListaMarcavel;

// "Cadastro de Usuários": the user record ("Principal") and, for a saved user, his access lists
// (branches, groups, stock locations, item and movement types, companies, rubrics) and discount limit.
class TfrmCadUsuario : public TfrmCad_SPMestreDetalhe {
    Q_OBJECT
public:
    explicit TfrmCadUsuario(QWidget *parent = nullptr);

    QLineEdit *EdtNmPessoa;
    QToolButton *BtnPessoa;
    QLineEdit *EdtNmLogin;
    QLineEdit *EdtDsSenha;
    QComboBox *cbbFuncionario;
    QLineEdit *EdtDtInativo;
    QLineEdit *EdtDtVencimentoSenha;
    QCheckBox *chkBaixaFora, *chkLoginTodasFiliais, *chkResponsavel, *chkPagamento, *chkNaoCancelaBoleto,
        *chkBurlaHorario;
    QLineEdit *edtDtUltimoAcesso;
    QLineEdit *edtDtUltimaTentativa;

    int idFilial = 0;
    int idFuncionarioDorvik = 0;
    bool flSenhaGravada = false;
    QString Login;
    QString cdCPF;

    // One list page of the access lists.
    struct PaginaAcesso {
        AcessosUsuario::Lista lista;
        QWidget *tbs = nullptr;
        TListaMarcavel *lsv = nullptr;
        QCheckBox *chbTodos = nullptr;
        QPushButton *btnAdicionar = nullptr;
        QPushButton *btnRemover = nullptr;
    };
    std::array<PaginaAcesso, 7> Paginas;
    QCheckBox *chkSomenteTombamento;
    QWidget *tbsFloricultura;
    TFloatEdt *edtVLMaximoPercentual;
    QPushButton *btnAplicar;

    void MontaQry(bool PreencherCampos) override;
    void RetornaDados() override;
    void SetInsert() override;
    void SetUpdate() override;
    void SetDelete() override;
    void SetKey() override;
    void SetFields() override;
    void Foco() override;
    void MontaFuncionario();
    void MontaPagina(int pagina);

public slots:
    void tbtIncluiClick() override;
    void tbtAlteraClick() override;
    void tbtGravaClick() override;
    void BtnPessoaClick();
    void EdtDtVencimentoSenhaExit();
    void Adicionar(int pagina);
    void Remover(int pagina);
    void btnAplicarClick();

private slots:
    // The person window closed: a confirmed person becomes the user's.
    void PessoaFechada();

protected:
    void FormShow() override;
    void FormClose(TCloseAction &Action) override;

private:
    DadosUsuario dadosDaTela() const;
    void gravaPendente(UsuarioCadastro::Modo modo);
    PaginaAcesso criaPagina(AcessosUsuario::Lista lista, const QString &nome, const QString &titulo,
                            const QString &rotulo, const QStringList &colunas, const QList<int> &larguras,
                            const QString &textoTodos, int codAdicionar, int codRemover);
    DadosUsuario m_pendente;
    QList<int> m_filiais;
    QPointer<TfrmCad_SP> m_pessoa;   // the person window while it is open
};
