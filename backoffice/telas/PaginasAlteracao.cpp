/*
 * Builds and runs the contract-alteration pages of the request entry form: holder, additional
 * data, plan and due day, payment and insured person. The constructor adds the controls to pages
 * the form already owns, connects their signals and installs default pickers that can be replaced.
 * `mostra` puts the contract's current values and a stored request on screen, and `coleta` writes
 * the screen back into `DadosSolicitacao`. Values with no field of their own, such as service,
 * invoice and person ids, are kept in members between the two. Many handlers clear what they
 * control, so boxes and radios must be set before their texts.
 */
#include "backoffice/telas/PaginasAlteracao.h"
#include "core/net/Segredos.h"

#include "backoffice/solicitacao/ArquivosSolicitacao.h"
#include "core/net/Armazenamento.h"

#include "backoffice/telas/frmCadSolicitacaoCPD.h"
#include "backoffice/telas/frmEscolherPessoasContrato.h"
#include "backoffice/telas/frmLocalizaEndereco.h"
#include "contracts/servicos/frmEscolherServicos.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/Seletor.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/ui/ExibicaoModal.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/Listas.h"
#include "core/util/Validadores.h"
#include "registries/pessoas/frmListaFuncionarioAtivo.h"
#include "registries/tabelas/frmCadParentesco.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace backoffice;

namespace {

// A read-only field is also disabled, which is how the "current value" fields are told apart from
// the pick fields; those are made read-only elsewhere but stay enabled so that their button works.
QLineEdit *paEdicao(QWidget *pai, const char *nome, bool somenteLeitura = false, const QString &mascara = QString())
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // An empty mask is skipped, leaving the field to accept free text.
    if (!mascara.isEmpty())
        e->setInputMask(mascara);
    if (somenteLeitura) {
        e->setReadOnly(true);
        e->setEnabled(false);
    }
    return e;
}

// Puts a "..." button inside the field's right edge and returns its action for the caller to
// connect. The field owns the action. Handlers test the field's enabled state themselves, since an
// action can also be triggered from code.
QAction *paBotaoDe(QLineEdit *e, const char *nome)
{
    auto *a = new QAction(QStringLiteral("..."), e);
    a->setObjectName(QString::fromLatin1(nome));
    a->setIcon(e->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    e->addAction(a, QLineEdit::TrailingPosition);
    return a;
}

// The page must already have a form layout: any other kind gives null, and the callers use the
// result without a check.
QFormLayout *paFormDe(QWidget *pagina) { return qobject_cast<QFormLayout *>(pagina->layout()); }

// Button ids are the positions in `itens`, so `checkedId()` gives 0 for the first option, 1 for
// the second and -1 while none is chosen. These same numbers are compared in the handlers and kept
// in the request, so reordering the options changes the meaning of stored values. The box owns the
// group handed back through `grupo`.
QGroupBox *paRadios(QWidget *pai, const char *nome, const QString &titulo, const QStringList &itens, QButtonGroup *&grupo)
{
    auto *g = new QGroupBox(titulo, pai);
    g->setObjectName(QString::fromLatin1(nome));
    auto *l = new QHBoxLayout(g);
    grupo = new QButtonGroup(g);
    for (int i = 0; i < itens.size(); ++i) {
        auto *r = new QRadioButton(itens[i], g);
        grupo->addButton(r, i);
        l->addWidget(r);
    }
    return g;
}

// Selects an option from code; a negative id clears the choice and an id without a button changes
// nothing. Checking a button this way does not emit `idClicked`, so a caller that needs the click
// handler's effect must call the handler itself.
void paEscolhe(QButtonGroup *g, int id)
{
    if (id < 0) {
        // An exclusive group refuses to uncheck its last checked button, so exclusivity is lifted
        // while the buttons are cleared.
        g->setExclusive(false);
        for (QAbstractButton *b : g->buttons())
            b->setChecked(false);
        g->setExclusive(true);
    } else if (g->button(id)) {
        g->button(id)->setChecked(true);
    }
}

// A registry's chosen row name by its key.
QString paNomeDoCadastro(const QString &cadastro, int chave)
{
    static const QMap<QString, QPair<QString, QString>> sql{
        {QStringLiteral("EstadoCivil"), {QStringLiteral("select dsEstadoCivil as nome from tbgEstadoCivil where idEstadoCivil = :k"), QStringLiteral("TfrmCadEstadoCivil")}},
        {QStringLiteral("Religiao"), {QStringLiteral("select nmReligiao as nome from tbgReligiao where idReligiao = :k"), QStringLiteral("TfrmCadReligiao")}},
        {QStringLiteral("Profissao"), {QStringLiteral("select nmProfissao as nome from tbgProfissao where idProfissao = :k"), QStringLiteral("TfrmCadProfissao")}},
        {QStringLiteral("Parentesco"), {QStringLiteral("select dsParentesco as nome from tbgParentesco where idParentesco = :k"), QStringLiteral("TfrmCadParentesco")}},
        {QStringLiteral("Filial"), {QStringLiteral("select nmFilial as nome from tbgFilial where idFilial = :k"), QStringLiteral("TfrmCadFilial")}}};
    // A key of zero or less, or a registry absent from the table, gives an empty name without a
    // query. The callers take an empty name as nothing chosen.
    if (chave <= 0 || !sql.contains(cadastro))
        return QString();
    return db::Volte(sql.value(cadastro).first, QStringLiteral("nome"), {{QStringLiteral("k"), chave}}).toString().trimmed();
}

// Any name not tested here falls through to the branch registry, so a new registry needs its own
// test as well as an entry in the SQL table of `paNomeDoCadastro`.
QString paClasseDoCadastro(const QString &cadastro)
{
    if (cadastro == QLatin1String("EstadoCivil"))
        return QStringLiteral("TfrmCadEstadoCivil");
    if (cadastro == QLatin1String("Religiao"))
        return QStringLiteral("TfrmCadReligiao");
    if (cadastro == QLatin1String("Profissao"))
        return QStringLiteral("TfrmCadProfissao");
    if (cadastro == QLatin1String("Parentesco"))
        return QStringLiteral("TfrmCadParentesco");
    return QStringLiteral("TfrmCadFilial");
}

// Null becomes an empty string, and any other value is shown with day and month in two digits and
// the year in four.
QString paDataDe(const QVariant &v) { return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy")); }

// A key missing from the map reads as an empty string, the same as a blank column.
QString paTxt(const QVariantMap &m, const char *c) { return m.value(QString::fromLatin1(c)).toString().trimmed(); }

} // namespace

// The form is the parent and deletes this object. The pages are built first and the pickers
// assigned afterwards; this works because the handlers look up the picker at the moment of the
// click, which also lets a picker be replaced later.
TPaginasAlteracao::TPaginasAlteracao(TfrmCadSolicitacaoCPD *form) : QObject(form), f(form)
{
    montaTitular();
    montaAdicionais();
    montaPlano();
    montaPagamento();
    montaSegurado();

    EscolheCadastro = [this](const QString &cadastro) {
        // The selector returns only the row's key, so the name is read back from the database by
        // that key.
        const int chave = AbreSeletor(paClasseDoCadastro(cadastro), f, false, [cadastro](QWidget *w) {
            // The cast succeeds only for the kinship form; the other registries open without this
            // setting.
            if (auto *p = qobject_cast<TfrmCadParentesco *>(w))
                p->flSomenteAtivos = cadastro == QLatin1String("Parentesco");
        });
        return paNomeDoCadastro(cadastro, chave);
    };
    EscolheFuncionario = [this] {
        TfrmListaFuncionarioAtivo l(f);
        // The employee is the row the dialog's query stands on when accepted. An inactive query or
        // one at its end has no current row, and the result is empty as on cancel.
        if (ExibeModal(&l) == QDialog::Accepted && l.qry.active() && !l.qry.eof())
            return l.qry.fieldByName(QStringLiteral("nmFuncionario")).asString().trimmed();
        return QString();
    };
    EscolhePessoa = [this](const QString &contrato) { return EscolhePessoaContrato(f, contrato, QStringLiteral("0")); };
    EscolheEndereco = [this] {
        TfrmLocalizaEndereco l(f);
        if (ExibeModal(&l) != QDialog::Accepted)
            return EnderecoEscolhido{};
        // The street comes from the dialog's own method, while district and city are the texts
        // shown in its combos. A cancelled dialog gives an empty street, which the handlers test.
        return EnderecoEscolhido{l.NomeLogradouro(), l.cbbBairo->currentText(), l.cbbCidade->currentText()};
    };
    // Runs the service dialog in plan-migration mode for this contract, telling it which service
    // is being replaced. An empty list means cancelled or nothing marked.
    EscolhePlano = [this](int idServicoAtual) {
        QList<PlanoEscolhido> r;
        TfrmEscolherServicos e(f);
        e.planoAEconomico = false;
        e.idContrato = f->idContrato;
        e.MigracaoPlano = true;
        e.idServicoAntigo = idServicoAtual;
        if (ExibeModal(&e) != QDialog::Accepted)
            return r;
        // The migration fee belongs to the dialog as a whole, so every marked service carries the
        // same `vlMigracao`.
        for (const servicos::TServico &s : e.Marcados())
            r.append({s.idServico, s.dsServico.trimmed(), e.vlTaxaMigracao.paraDouble(), s.flSeguro});
        return r;
    };
    // Uploads the insurance waiver as soon as it is picked, before the request is saved, and
    // returns its path in storage. `eventFilter` later decides whether the upload is kept or
    // discarded. Cancel and failure both return an empty string, which leaves the field as it was.
    EnviaTermoRenuncia = [this] {
        const QString arquivo = QFileDialog::getOpenFileName(f, QStringLiteral("Abrir arquivo de retorno"), QString(),
                                                             QStringLiteral("Todos os arquivos (*.*)"));
        if (arquivo.isEmpty())
            return QString();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            // Storage is opened on the first upload only. The file manager is built on top of
            // `m_armazenamento`, so the storage has to be created first.
            if (!m_arquivos) {
                m_armazenamento = std::make_unique<net::TArmazenamento>(Local->Armazenamento());
                m_arquivos = std::make_unique<TArquivosSolicitacao>(*m_armazenamento, &Local->Sessao());
            }
            const QString nome = m_arquivos->Envia(arquivo).dsCaminho;
            // Override cursors stack in Qt, so each path out of the upload must restore exactly
            // once. The failure path does so before its message, otherwise the message box would
            // show the wait cursor.
            QApplication::restoreOverrideCursor();
            return nome;
        } catch (const std::exception &e) {
            QApplication::restoreOverrideCursor();
            Local->MSG_OK(net::TextoDaFalha(e, QStringLiteral("Falha ao anexar arquivos! Verifique o tamanho dos mesmos. Máximo de 5Mb!")), true);
            return QString();
        }
    };
    // Watching the form lets `eventFilter` see it being hidden, the point at which pending uploads
    // are settled.
    f->installEventFilter(this);
}

// Defined here, where the storage and file manager types are complete, because `unique_ptr` needs
// the full type to delete what it holds.
TPaginasAlteracao::~TPaginasAlteracao() = default;

// ---------------------------------------------------------------- holder
void TPaginasAlteracao::montaTitular()
{
    QWidget *p = f->tsContrato;
    auto *g = new QGroupBox(QStringLiteral("Dados Do Titular Atual  "), p);
    g->setObjectName(QStringLiteral("grpTitularAtual"));
    auto *l = new QGridLayout(g);
    // Each entry pairs the address of a member pointer with the object name and caption, so the
    // loop can both create the field and assign the member. The order of the entries decides their
    // place in the grid.
    const QList<QPair<QLineEdit **, QPair<const char *, QString>>> campos{
        {&edtTitularA, {"edtTitularA", QStringLiteral("Titular")}},
        {&edtNascA, {"edtNascA", QStringLiteral("Nascimento")}},
        {&edtFalecA, {"edtFalecA", QStringLiteral("Falecimento")}},
        {&edtFonesA, {"edtFonesA", QStringLiteral("Telefones")}},
        {&edtRgA, {"edtRgA", QStringLiteral("RG")}},
        {&edtCpfA, {"edtCpfA", QStringLiteral("CPF")}},
        {&edtEstadoCivilA, {"edtEstadoCivilA", QStringLiteral("Estado Civil")}},
        {&edtReligiaoA, {"edtReligiaoA", QStringLiteral("Religião")}},
        {&edtProfissaoA, {"edtProfissaoA", QStringLiteral("Profissão")}},
        {&edtParentescoA, {"edtParentescoA", QStringLiteral("Parentesco")}},
        {&edtCelular, {"edtCelular", QStringLiteral("Celular")}},
        {&edtEmailA, {"edtEmailA", QStringLiteral("Email")}}};
    for (int i = 0; i < campos.size(); ++i) {
        *campos[i].first = paEdicao(g, campos[i].second.first, true);
        // Three caption and field pairs go on each row. Entry 7, the religion, lands on row 7 / 3
        // = 2, with its caption in column (7 % 3) * 2 = 2 and its field in column 3.
        l->addWidget(new QLabel(campos[i].second.second, g), (i / 3), (i % 3) * 2);
        l->addWidget(*campos[i].first, (i / 3), (i % 3) * 2 + 1);
    }
    // The group goes above what the page already shows. This page must have a vertical box layout,
    // unlike the others, which use form layouts.
    qobject_cast<QVBoxLayout *>(p->layout())->insertWidget(0, g);

    acNovoTitular = paBotaoDe(f->edtNovoTitular, "acNovoTitular");
    acNovoEstadoCivil = paBotaoDe(f->edtNovoEstadoCivil, "acNovoEstadoCivil");
    acNovaReligiao = paBotaoDe(f->edtNovaReligiao, "acNovaReligiao");
    acNovaProfissao = paBotaoDe(f->edtNovaProfissao, "acNovaProfissao");
    acNovoParentesco = paBotaoDe(f->edtNovoParentesco, "acNovoParentesco");
    // These values must match a registry name, so they can be set by the picker but not typed.
    for (QLineEdit *e : {f->edtNovoEstadoCivil, f->edtNovaReligiao, f->edtNovaProfissao, f->edtNovoParentesco})
        e->setReadOnly(true);
    f->edtNovoCPF->setInputMask(QStringLiteral("999.999.999-99;_"));
    f->edtNovoCelular->setInputMask(QStringLiteral("(99)99999-9999;_"));
    // Fourteen is the full width of the mask: eleven digits, two dots and a dash.
    f->edtNovoCPF->setMaxLength(14);
    f->edtApelido->setMaxLength(50);
    f->edtNovoEmail->setMaxLength(150);
    f->edtNovoRG->setMaxLength(20);
    f->edtNovoFone->setMaxLength(200);

    // Connects a registry button to its field. A disabled field ignores the button, and an empty
    // name, from a cancelled picker or a missing one, keeps the former value.
    auto picker = [this](QAction *a, QLineEdit *e, const QString &cadastro) {
        connect(a, &QAction::triggered, this, [this, e, cadastro] {
            if (!e->isEnabled())
                return;
            const QString nome = EscolheCadastro ? EscolheCadastro(cadastro) : QString();
            // `textHintOut` marks the text as a real choice; `coleta` takes pick fields only when
            // `Escolhido` says so, so a plain `setText` would not be enough here.
            if (!nome.isEmpty())
                TfrmCadSolicitacaoCPD::textHintOut(e, nome);
        });
    };
    picker(acNovoEstadoCivil, f->edtNovoEstadoCivil, QStringLiteral("EstadoCivil"));
    picker(acNovaReligiao, f->edtNovaReligiao, QStringLiteral("Religiao"));
    picker(acNovaProfissao, f->edtNovaProfissao, QStringLiteral("Profissao"));
    picker(acNovoParentesco, f->edtNovoParentesco, QStringLiteral("Parentesco"));
    connect(acNovoTitular, &QAction::triggered, this, [this] {
        // The button inside the field works only while the separate button is showing or the
        // change type is 1; otherwise the click does nothing.
        if (f->btnNovoTitular->isVisible() || f->grpTipo->checkedId() == 1)
            escolheNovoTitular();
    });
    connect(f->btnNovoTitular, &QToolButton::clicked, this, [this] { escolheNovoTitular(); });
    // The caption states the outcome for the present holder, and follows the box whether the user
    // or `mostra` changes it.
    connect(f->chkTitularSairaDoPlano, &QCheckBox::toggled, this, [this](bool sai) {
        f->lblTitularPermaneceDependente->setText(sai ? QStringLiteral("Titular Sairá do Plano")
                                                      : QStringLiteral("Titular Permanece Como Dependente"));
    });
}

// The chosen person when he may be the new holder or insured: neither deceased nor, with a known birth date,
// under 18; an empty map after the refusal's message.
QVariantMap TPaginasAlteracao::pessoaValida(const QVariantMap &p) const
{
    // An empty map means nobody was picked, so it goes back without a message.
    if (p.isEmpty())
        return p;
    // A missing key reads as null here, so a person without a recorded death date passes.
    if (!p.value(QStringLiteral("dtFalecimento")).isNull()) {
        Local->MSG_OK(QStringLiteral("Pessoa escolhida é falecida. Não é possível alterar."), true);
        return {};
    }
    // Age comes from the `Idade` value and is tested only when a birth date is known: 17 is
    // refused, 18 passes. A known birth date without `Idade` reads as age 0 and is refused.
    if (!p.value(QStringLiteral("dtNascimento")).isNull() && p.value(QStringLiteral("Idade")).toInt() < 18) {
        Local->MSG_OK(QStringLiteral("Pessoa escolhida é Menor de Idade. Não é possível alterar."), true);
        return {};
    }
    return p;
}

// Fills the new holder's fields from a person of this contract. E-mail and cell phone are not
// touched, so they keep what was typed before.
void TPaginasAlteracao::escolheNovoTitular()
{
    const QVariantMap p = pessoaValida(EscolhePessoa ? EscolhePessoa(f->lblContrato->text()) : QVariantMap());
    // Covers both a cancelled pick and a refused person; nothing on the page has changed yet.
    if (p.isEmpty())
        return;
    // Values taken from the contract's person count as chosen, the pick fields included.
    TfrmCadSolicitacaoCPD::textHintOut(f->edtNovoTitular, paTxt(p, "nmPessoa"));
    // The plain fields are overwritten even when the person's value is blank, so no data of a
    // previously picked person stays in them.
    f->edtNovoNascimento->setText(paDataDe(p.value(QStringLiteral("dtNascimento"))));
    f->edtNovoRG->setText(paTxt(p, "cdRG"));
    f->edtNovoCPF->setText(paTxt(p, "cdCPF"));
    f->edtNovoFone->setText(paTxt(p, "cdTelefones"));
    f->edtApelido->setText(paTxt(p, "dsApelido"));
    // Unlike the plain fields, these four keep their former content when the person has no value
    // for them, so a blank never counts as a choice.
    const QList<QPair<QLineEdit *, const char *>> escolhas{{f->edtNovoEstadoCivil, "dsEstadoCivil"},
                                                           {f->edtNovaReligiao, "nmReligiao"},
                                                           {f->edtNovaProfissao, "nmProfissao"},
                                                           {f->edtNovoParentesco, "dsParentesco"}};
    for (const auto &e : escolhas)
        if (!paTxt(p, e.second).isEmpty())
            TfrmCadSolicitacaoCPD::textHintOut(e.first, paTxt(p, e.second));
}

// ---------------------------------------------------------------- additional data
void TPaginasAlteracao::montaAdicionais()
{
    QWidget *p = f->tsContrato1;
    QFormLayout *l = paFormDe(p);
    edtEnderecoA = paEdicao(p, "edtEnderecoA", true);
    // Inserting at row 0 pushes the page's own rows down by one; the positions used below count
    // this row.
    l->insertRow(0, QStringLiteral("Endereço Atual:"), edtEnderecoA);
    const int depoisNumero = 3;   // after "Alterar Endereço", street and number
    edtBairroNovo = paEdicao(p, "edtBairroNovo");
    edtCidadeNova = paEdicao(p, "edtCidadeNova");
    edtComplementoNovo = paEdicao(p, "edtComplementoNovo");
    edtCdCEP = paEdicao(p, "edtCdCEP", false, QStringLiteral("99999-999;_"));
    edtPontoReferenciaNova = paEdicao(p, "edtPontoReferenciaNova");
    // The new fields go in rows 4 to 8, right after the number in row 3. Each insertion shifts the
    // rest of the page, so the calls must stay in ascending order.
    l->insertRow(depoisNumero + 1, QStringLiteral("Bairro:"), edtBairroNovo);
    l->insertRow(depoisNumero + 2, QStringLiteral("Cidade:"), edtCidadeNova);
    l->insertRow(depoisNumero + 3, QStringLiteral("Complemento:"), edtComplementoNovo);
    l->insertRow(depoisNumero + 4, QStringLiteral("CEP:"), edtCdCEP);
    l->insertRow(depoisNumero + 5, QStringLiteral("Ponto de Referência:"), edtPontoReferenciaNova);
    edtComplementoNovo->setMaxLength(250);
    edtPontoReferenciaNova->setMaxLength(80);
    f->edtNumeroNovo->setMaxLength(10);
    edtFilialA = paEdicao(p, "edtFilialA", true);
    // With rows 4 to 8 taken by the address, the row that used to follow the number is now row 9,
    // and position 10 puts the current branch just below it.
    l->insertRow(depoisNumero + 7, QStringLiteral("Filial Atual:"), edtFilialA);
    rgTipoRepresentante = paRadios(p, "rgTipoRepresentante", QStringLiteral("Funcionário"),
                                 {QStringLiteral("Do Plano"), QStringLiteral("Da Taxa")}, grpTipoRepresentante);
    edtFuncionarioA = paEdicao(p, "edtFuncionarioA", true);
    l->addRow(rgTipoRepresentante);
    l->addRow(QStringLiteral("Funcionário Atual:"), edtFuncionarioA);
    // Starts on the plan's employee. No query runs, because a choice made from code does not emit
    // `idClicked`.
    paEscolhe(grpTipoRepresentante, 0);
    f->edtNovaFilial->setReadOnly(true);
    f->edtNovoFuncionario->setReadOnly(true);
    acEnderecoNovo = paBotaoDe(f->edtEnderecoNovo, "acEnderecoNovo");
    acNovaFilial = paBotaoDe(f->edtNovaFilial, "acNovaFilial");
    acNovoFuncionario = paBotaoDe(f->edtNovoFuncionario, "acNovoFuncionario");

    // The new-address fields follow the street's state, whoever switches it (the box or the holder change).
    f->edtEnderecoNovo->installEventFilter(this);
    // Unchecking drops everything typed for the new address. The box does not enable the fields
    // here; the five added ones follow the street field through `eventFilter`.
    connect(f->chkAlterarEndereco, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            for (QLineEdit *e : {f->edtEnderecoNovo, f->edtNumeroNovo, edtBairroNovo, edtCidadeNova, edtComplementoNovo, edtCdCEP,
                                 edtPontoReferenciaNova})
                e->clear();
    });
    connect(f->chkAlterarFilial, &QCheckBox::toggled, f->edtNovaFilial, &QWidget::setEnabled);
    // The choice of which employee to replace is open only while the replacement itself is
    // requested.
    connect(f->chkAlterarFuncionario, &QCheckBox::toggled, this, [this](bool on) {
        f->edtNovoFuncionario->setEnabled(on);
        rgTipoRepresentante->setEnabled(on);
    });
    // `idClicked` reports user clicks only, so restoring a stored request can select an option
    // without replacing the stored employee name by a fresh query.
    connect(grpTipoRepresentante, &QButtonGroup::idClicked, this, [this] { rgTipoRepresentanteClick(); });
    connect(acEnderecoNovo, &QAction::triggered, this, [this] {
        if (!f->edtEnderecoNovo->isEnabled() || !EscolheEndereco)
            return;
        const EnderecoEscolhido e = EscolheEndereco();
        // An empty street means that nothing was picked. The fields are then left alone.
        if (e.logradouro.isEmpty())
            return;
        // Only street, district and city come from the search. Number, complement, postal code and
        // reference point keep their content and are left to the user.
        f->edtEnderecoNovo->setText(e.logradouro);
        edtBairroNovo->setText(e.bairro);
        edtCidadeNova->setText(e.cidade);
    });
    connect(acNovaFilial, &QAction::triggered, this, [this] {
        if (!f->edtNovaFilial->isEnabled())
            return;
        const QString nome = EscolheCadastro ? EscolheCadastro(QStringLiteral("Filial")) : QString();
        if (!nome.isEmpty())
            TfrmCadSolicitacaoCPD::textHintOut(f->edtNovaFilial, nome);
    });
    connect(acNovoFuncionario, &QAction::triggered, this, [this] {
        if (!f->edtNovoFuncionario->isEnabled())
            return;
        // The picker is tested at click time, so an unset one behaves like a cancelled one.
        const QString nome = EscolheFuncionario ? EscolheFuncionario() : QString();
        if (!nome.isEmpty())
            TfrmCadSolicitacaoCPD::textHintOut(f->edtNovoFuncionario, nome);
    });
}

// Shows who is the current employee for the selected option. With option 1 it is the employee of
// the contract's service flagged `flTaxaDoFunerario`, the lowest `idServicoContrato` winning when
// there are several. Any other state, no selection included, uses the employee of the contract
// itself.
void TPaginasAlteracao::rgTipoRepresentanteClick()
{
    const QString sql = grpTipoRepresentante->checkedId() == 1
        ? QStringLiteral("select coalesce((select trim(P.nmFuncionario) from dbFolha.folFuncionario P"
                         "  join cntServicoContrato SC on SC.idFuncionario = P.idFuncionario"
                         "  join cntServico S on S.idServico = SC.idServico"
                         " where SC.idContrato = :c and S.flTaxaDoFunerario order by SC.idServicoContrato limit 1), '') as nmFuncionario")
        : QStringLiteral("select coalesce((select trim(P.nmFuncionario) from dbFolha.folFuncionario P"
                         "  join cntContrato C on C.idFuncionario = P.idFuncionario where C.idContrato = :c), '') as nmFuncionario");
    // The outer `coalesce` makes the query return one row even when there is no employee, so the
    // field is emptied instead of keeping the name of the other option.
    edtFuncionarioA->setText(db::Volte(sql, QStringLiteral("nmFuncionario"), {{QStringLiteral("c"), f->idContrato}}).toString());
}

// ---------------------------------------------------------------- plan and due day
void TPaginasAlteracao::montaPlano()
{
    QWidget *p = f->tsContrato3;
    QFormLayout *l = paFormDe(p);
    edtPlanoA = paEdicao(p, "edtPlanoA", true);
    edtAdesaoA = paEdicao(p, "edtAdesaoA", true);
    edtCarenciaA = paEdicao(p, "edtCarenciaA", true);
    edtFuncionarioPlanoA = paEdicao(p, "edtFuncionarioPlanoA", true);
    // Rows 1 to 4 place the current plan's values below the page's first row and above its fields
    // for the new plan.
    l->insertRow(1, QStringLiteral("Plano Atual:"), edtPlanoA);
    l->insertRow(2, QStringLiteral("Adesão Atual:"), edtAdesaoA);
    l->insertRow(3, QStringLiteral("Carência Atual:"), edtCarenciaA);
    l->insertRow(4, QStringLiteral("Funcionário Atual:"), edtFuncionarioPlanoA);
    // The text is a placeholder, replaced by `mostraMigracao` before the label is shown.
    lblvlMigracao = new QLabel(QStringLiteral("Fatura de Migração --> Vencimento: dd/mm/yyyy Valor R$: 000,00"), p);
    lblvlMigracao->setObjectName(QStringLiteral("lblvlMigracao"));
    lblInfor = new QLabel(QStringLiteral("Caso haja Migração de Serviço a fatura será gerada automaticamente ao clicar em Gravar"), p);
    lblInfor->setObjectName(QStringLiteral("lblInfor"));
    lblInfor2 = new QLabel(QStringLiteral("Fatura de Migração:"), p);
    lblInfor3 = new QLabel(QStringLiteral("Verde - Paga"), p);
    lblInfor4 = new QLabel(QStringLiteral("Vermelha - Vencida"), p);
    lblInfor5 = new QLabel(QStringLiteral("Azul - Lançada a Vencer"), p);
    lblInfor2->setObjectName(QStringLiteral("lblInfor2"));
    lblInfor3->setObjectName(QStringLiteral("lblInfor3"));
    lblInfor4->setObjectName(QStringLiteral("lblInfor4"));
    lblInfor5->setObjectName(QStringLiteral("lblInfor5"));
    auto *legenda = new QHBoxLayout;
    for (QLabel *x : {lblInfor2, lblInfor3, lblInfor4, lblInfor5})
        legenda->addWidget(x);
    l->addRow(lblvlMigracao);
    l->addRow(lblInfor);
    l->addRow(legenda);
    // The migration notice and its colour legend stay hidden until a plan with a migration fee is
    // picked or a stored migration invoice is found.
    for (QLabel *x : {lblvlMigracao, lblInfor, lblInfor2, lblInfor3, lblInfor4, lblInfor5})
        x->setVisible(false);
    chkAlteraDiaVencimento = new QCheckBox(QStringLiteral("Alterar Dia do Vencimento"), p);
    chkAlteraDiaVencimento->setObjectName(QStringLiteral("chkAlteraDiaVencimento"));
    edtDiaA = paEdicao(p, "edtDiaA", true);
    cbbDia = new QComboBox(p);
    cbbDia->setObjectName(QStringLiteral("cbbDia"));
    // Index and day differ by one: day 17 is at index 16. `mostra` subtracts one and `coleta` adds
    // one, so nothing may be inserted ahead of day 1.
    for (int i = 1; i <= 31; ++i)
        cbbDia->addItem(QString::number(i), i);
    cbbDia->setEnabled(false);
    l->addRow(chkAlteraDiaVencimento);
    l->addRow(QStringLiteral("Dia do Vencimento Atual:"), edtDiaA);
    l->addRow(QStringLiteral("Dia do Novo Vencimento:"), cbbDia);
    // Plan and employee come from their pickers, and the waiting date is calculated from the
    // adhesion date, so none of the three can be typed.
    f->edtNovoPlano->setReadOnly(true);
    f->edtFuncionarioPlano->setReadOnly(true);
    f->edtNovaCarencia->setReadOnly(true);
    f->edtNovaCarencia->setEnabled(false);
    f->edtJustificativaSVA_Cancelamento->setMaxLength(250);
    acNovoPlano = paBotaoDe(f->edtNovoPlano, "acNovoPlano");
    acFuncionarioPlano = paBotaoDe(f->edtFuncionarioPlano, "acFuncionarioPlano");

    // Both dates are cleared whichever way the box changes, so `mostra` must set the box before it
    // fills them. The plan's enabled state is also what lets `escolhePlano` run.
    connect(f->chkAlterarPlano, &QCheckBox::toggled, this, [this](bool on) {
        f->edtNovaAdesao->clear();
        f->edtNovaCarencia->clear();
        f->edtNovoPlano->setEnabled(on);
        f->edtNovaAdesao->setEnabled(on);
    });
    // Recalculates the waiting date when the user leaves the adhesion field or presses Enter. Text
    // set from code does not emit this signal, and a date that `ValidaData` refuses leaves the
    // earlier waiting date in place.
    connect(f->edtNovaAdesao, &QLineEdit::editingFinished, this, [this] {
        const QString t = f->edtNovaAdesao->text().trimmed();
        if (util::ValidaData(t, true))
            f->edtNovaCarencia->setText(
                CarenciaDaAdesao(QDate::fromString(t, QStringLiteral("dd/MM/yyyy"))).toString(QStringLiteral("dd/MM/yyyy")));
    });
    // Turning the change off goes back to day 1, so an abandoned choice does not remain in the
    // list.
    connect(chkAlteraDiaVencimento, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            cbbDia->setCurrentIndex(0);
        cbbDia->setEnabled(on);
    });
    // The justification is cleared on both changes, so a stored text must be filled in after the
    // box is set.
    connect(f->chkCancelamentoSVA, &QCheckBox::toggled, this, [this](bool on) {
        f->edtJustificativaSVA_Cancelamento->clear();
        f->edtJustificativaSVA_Cancelamento->setEnabled(on);
        f->edtJustificativaSVA_Cancelamento->setReadOnly(!on);
    });
    connect(acNovoPlano, &QAction::triggered, this, [this] { escolhePlano(); });
    // One employee picker serves this field and the one on the additional data page.
    connect(acFuncionarioPlano, &QAction::triggered, this, [this] {
        const QString nome = EscolheFuncionario ? EscolheFuncionario() : QString();
        if (!nome.isEmpty())
            TfrmCadSolicitacaoCPD::textHintOut(f->edtFuncionarioPlano, nome);
    });
}

// Takes the new plan from the picker, keeps its id and fee for `coleta`, and updates the migration
// notice and the insured-person page to match.
void TPaginasAlteracao::escolhePlano()
{
    if (!f->edtNovoPlano->isEnabled() || !EscolhePlano)
        return;
    // The contract's present service goes to the picker as the one being replaced. An empty answer
    // keeps the plan chosen before, with its fee and id.
    const QList<PlanoEscolhido> planos = EscolhePlano(m_idServicoAtual);
    if (planos.isEmpty())
        return;
    // With several plans returned, the last one supplies description, fee and service id, whereas
    // insurance on any one of them is enough to count. Plans with insurance yes, then no, leave
    // the second plan selected and `seguro` true.
    bool seguro = false;
    for (const PlanoEscolhido &p : planos) {
        TfrmCadSolicitacaoCPD::textHintOut(f->edtNovoPlano, p.descricao);
        m_vlMigracao = p.vlMigracao;
        m_idServicoNovo = p.idServico;
        seguro = seguro || p.seguro;
        if (m_vlMigracao > 0) {
            Local->MSG_OK(QStringLiteral("A Mudança deste Serviço irá gerar uma Migração de Plano!"));
            // The invoice does not exist yet, so the preview uses the server's date as due date
            // and counts as unpaid.
            mostraMigracao(f->Contexto().dataServidor, false);
        }
    }
    // Removes the notice left by an earlier pick when the new plan has no migration fee.
    if (m_vlMigracao <= 0)
        for (QLabel *x : {lblvlMigracao, lblInfor, lblInfor2, lblInfor3, lblInfor4, lblInfor5})
            x->setVisible(false);
    // An insured plan brings the insured-person change; one without insurance withdraws it.
    f->flags.flAssegurado = seguro;
    // The page's tab follows the `flAssegurado` flag just set; the same flag decides in `mostra`
    // whether the insured-person fields are restored.
    f->pgc1->setTabVisible(f->pgc1->indexOf(f->tsAssegurado), seguro);
    if (seguro)
        MontaAsseguradoAtual();
}

// Shows the migration notice for the fee in `m_vlMigracao`, which must be set before the call.
void TPaginasAlteracao::mostraMigracao(const QDate &vencimento, bool paga)
{
    for (QLabel *x : {lblvlMigracao, lblInfor, lblInfor2, lblInfor3, lblInfor4, lblInfor5})
        x->setVisible(true);
    // The amount has two decimals, a comma and no thousands separator: 1234.5 is shown as 1234,50.
    lblvlMigracao->setText(QStringLiteral("Fatura de Migração --> Vencimento: ") + vencimento.toString(QStringLiteral("dd/MM/yyyy"))
                           + QStringLiteral(" Valor R$: ") + QString::number(m_vlMigracao, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(',')));
    QPalette pal = lblvlMigracao->palette();
    // The colour is worked out against the server's date, so a wrong clock on the workstation does
    // not change the invoice's apparent state.
    pal.setColor(QPalette::WindowText, CorFaturaMigracao(paga, vencimento, f->Contexto().dataServidor));
    lblvlMigracao->setPalette(pal);
}

// ---------------------------------------------------------------- payment
void TPaginasAlteracao::montaPagamento()
{
    QWidget *p = f->tsContrato4;
    QFormLayout *l = paFormDe(p);
    // These masks apply until a bank is selected; the bank's own masks for branch and account then
    // replace them.
    f->edtCdCPFBancoDebito->setInputMask(QStringLiteral("999.999.999-99;_"));
    f->edtCdAgenciaBancoDebito->setInputMask(QStringLiteral("9999-9;_"));
    f->edtCdContaBancoDebito->setInputMask(QStringLiteral("999999-9;_"));
    edtCdContaOperacao = paEdicao(p, "edtCdContaOperacao", false, QStringLiteral("999;_"));
    l->addRow(QStringLiteral("Código Operação (Caixa Econômica):"), edtCdContaOperacao);
    edtEnderecoCobrancaA = paEdicao(p, "edtEnderecoCobrancaA", true);
    l->addRow(QStringLiteral("Endereço Atual de Cobrança:"), edtEnderecoCobrancaA);
    chkAlteraEnderecoCobranca = new QCheckBox(QStringLiteral("Alterar Endereço de Cobrança"), p);
    chkAlteraEnderecoCobranca->setObjectName(QStringLiteral("chkAlteraEnderecoCobranca"));
    l->addRow(chkAlteraEnderecoCobranca);
    rgCobranca = paRadios(p, "rgCobranca", QStringLiteral("Cobrança em Domílicio"),
                        {QStringLiteral("Modificar"), QStringLiteral("Incluir"), QStringLiteral("Remover")}, grpCobranca);
    // Opens only when the box for changing the billing address is ticked.
    rgCobranca->setEnabled(false);
    l->addRow(rgCobranca);
    edtEnderecoNovoCobranca = paEdicao(p, "edtEnderecoNovoCobranca");
    edtNumeroNovoCobranca = paEdicao(p, "edtNumeroNovoCobranca");
    edtBairroNovoCobranca = paEdicao(p, "edtBairroNovoCobranca");
    edtCidadeNovaCobranca = paEdicao(p, "edtCidadeNovaCobranca");
    edtComplementoNovoCobranca = paEdicao(p, "edtComplementoNovoCobranca");
    edtCdCEPCobranca = paEdicao(p, "edtCdCEPCobranca", false, QStringLiteral("99999-999;_"));
    edtPontoReferenciaNovaCobranca = paEdicao(p, "edtPontoReferenciaNovaCobranca");
    edtNumeroNovoCobranca->setMaxLength(10);
    edtComplementoNovoCobranca->setMaxLength(250);
    edtPontoReferenciaNovaCobranca->setMaxLength(80);
    l->addRow(QStringLiteral("Logradouro:"), edtEnderecoNovoCobranca);
    l->addRow(QStringLiteral("Número:"), edtNumeroNovoCobranca);
    l->addRow(QStringLiteral("Bairro:"), edtBairroNovoCobranca);
    l->addRow(QStringLiteral("Cidade:"), edtCidadeNovaCobranca);
    l->addRow(QStringLiteral("Complemento:"), edtComplementoNovoCobranca);
    l->addRow(QStringLiteral("CEP:"), edtCdCEPCobranca);
    l->addRow(QStringLiteral("Ponto de Referência:"), edtPontoReferenciaNovaCobranca);
    acEnderecoNovoCobranca = paBotaoDe(edtEnderecoNovoCobranca, "acEnderecoNovoCobranca");
    // No option is selected yet, so this first call leaves the billing fields empty and disabled.
    rgCobrancaClick();

    // Switching direct debit off disables the bank fields but does not clear them, so switching it
    // on again brings the typed values back.
    connect(f->chkDebitoAutomatico, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget *w : std::initializer_list<QWidget *>{f->cbbBancoDebito, f->edtCdCPFBancoDebito, f->edtCdAgenciaBancoDebito,
                                                           f->edtCdContaBancoDebito})
            w->setEnabled(on);
    });
    // Applies the selected bank's masks for branch and account. When the bank has no branch mask,
    // both fields are emptied, so numbers typed for another bank do not carry over.
    connect(f->cbbBancoDebito, &QComboBox::currentIndexChanged, this, [this] {
        const MascarasDebito m = MascarasDoBanco(ui::CbbChave(f->cbbBancoDebito));
        f->edtCdAgenciaBancoDebito->setInputMask(m.agencia);
        f->edtCdContaBancoDebito->setInputMask(m.conta);
        if (m.agencia.isEmpty()) {
            f->edtCdAgenciaBancoDebito->clear();
            f->edtCdContaBancoDebito->clear();
        }
    });
    connect(chkAlteraEnderecoCobranca, &QCheckBox::toggled, this, [this](bool on) {
        // Ticking the box starts on the first option, "Modificar"; unticking it leaves none
        // selected. The handler is called explicitly below because selecting from code does not
        // emit `idClicked`.
        paEscolhe(grpCobranca, on ? 0 : -1);
        rgCobranca->setEnabled(on);
        rgCobrancaClick();
    });
    connect(grpCobranca, &QButtonGroup::idClicked, this, [this] { rgCobrancaClick(); });
    connect(acEnderecoNovoCobranca, &QAction::triggered, this, [this] {
        if (!edtEnderecoNovoCobranca->isEnabled() || !EscolheEndereco)
            return;
        const EnderecoEscolhido e = EscolheEndereco();
        // As with the home address, an empty street means nothing was picked, and the fields the
        // search does not supply are left as they are.
        if (e.logradouro.isEmpty())
            return;
        edtEnderecoNovoCobranca->setText(e.logradouro);
        edtBairroNovoCobranca->setText(e.bairro);
        edtCidadeNovaCobranca->setText(e.cidade);
    });
}

// Clears the billing address and opens it only for options 0 ("Modificar") and 1 ("Incluir").
// Option 2 ("Remover") needs no address, and -1 means no option. Since the clearing happens on
// every call, stored texts must be written after it.
void TPaginasAlteracao::rgCobrancaClick()
{
    const int c = grpCobranca->checkedId();
    for (QLineEdit *e : {edtEnderecoNovoCobranca, edtNumeroNovoCobranca, edtBairroNovoCobranca, edtCidadeNovaCobranca,
                         edtComplementoNovoCobranca, edtCdCEPCobranca, edtPontoReferenciaNovaCobranca}) {
        e->clear();
        e->setEnabled(c == 0 || c == 1);
    }
}

// Lists the banks that offer direct debit, plus the one given, in name order. It has to run before
// a stored bank is positioned in the list, otherwise an entry no longer offered could not be
// selected.
void TPaginasAlteracao::MontaBancoDebito(int idBancoGuardado)
{
    db::Query q(&DM->ADOConnection1);
    // A bank no longer offered stays listed for the stored request that chose it.
    q.setSQL(QStringLiteral("select idBanco, nmBanco from tbgBanco where flGeraDebito or idBanco = :g order by nmBanco"));
    q.bind(QStringLiteral("g"), idBancoGuardado);
    ui::MontaCbb(QStringLiteral("-- Selecione o Banco --"), QStringLiteral("idBanco"), QStringLiteral("nmBanco"), f->cbbBancoDebito, &q, true);
}

// ---------------------------------------------------------------- insured person
void TPaginasAlteracao::montaSegurado()
{
    QWidget *p = f->tsAssegurado;
    QFormLayout *l = paFormDe(p);
    LvAssegurado = ui::ListaSomenteLeitura(p, "LvAssegurado",
                                           {QStringLiteral("Tipo"), QStringLiteral("Nome"), QStringLiteral("Nascimento"), QStringLiteral("RG"),
                                            QStringLiteral("CPF"), QStringLiteral("Contatos"), QStringLiteral("Fone SMS")});
    // Rows must stay in the order in which they were loaded, because `coleta` takes the first one
    // as the previous insured person.
    LvAssegurado->setSortingEnabled(false);
    l->insertRow(0, new QLabel(QStringLiteral("Pessoa Assegurada Atualmente"), p));
    l->insertRow(1, LvAssegurado);
    // The name comes from a person of the contract or from the new holder, not from typing.
    f->edtNome->setReadOnly(true);
    f->edtCPF->setInputMask(QStringLiteral("999.999.999-99;_"));
    f->edtFoneSms->setInputMask(QStringLiteral("(99)99999-9999;_"));
    f->edtRG->setMaxLength(50);
    f->edtFones->setMaxLength(200);
    f->edtAnexoAbdicaSeguro->setReadOnly(true);
    // The waiver field appears only once giving up the insurance is ticked.
    f->edtAnexoAbdicaSeguro->setVisible(false);
    f->chkUsarDadosNovoTitular->setVisible(false);
    acNome = paBotaoDe(f->edtNome, "acNome");
    acAnexoAbdicaSeguro = paBotaoDe(f->edtAnexoAbdicaSeguro, "acAnexoAbdicaSeguro");
    connect(acNome, &QAction::triggered, this, [this] { escolheSegurado(); });
    // Reacts to user clicks only, so setting the box from code does not overwrite the insured
    // person's fields with the new holder's.
    connect(f->chkUsarDadosNovoTitular, &QCheckBox::clicked, this, [this] {
        // The holder's name is copied only when it was really chosen; otherwise its hint text
        // would be taken for a person's name.
        TfrmCadSolicitacaoCPD::textHintOut(f->edtNome, TfrmCadSolicitacaoCPD::Escolhido(f->edtNovoTitular) ? f->edtNovoTitular->text() : QString(""));
        f->edtNascimento->setText(f->edtNovoNascimento->text());
        f->edtRG->setText(f->edtNovoRG->text());
        f->edtCPF->setText(f->edtNovoCPF->text());
        f->edtFones->setText(f->edtNovoFone->text());
        f->edtFoneSms->setText(f->edtNovoCelular->text());
        // The new holder's data comes without a person id here, so the id of an earlier pick is
        // dropped rather than left attached to someone else's data.
        m_idPessoaAssegurado = 0;
    });
    // The file name is cleared on every click, so ticking the box again requires a new choice.
    // Setting the box from code does not run this; `mostra` handles the field's visibility itself.
    connect(f->chkAbreMaoSeguro, &QCheckBox::clicked, this, [this](bool on) {
        f->edtAnexoAbdicaSeguro->setVisible(on);
        f->edtAnexoAbdicaSeguro->clear();
        TfrmCadSolicitacaoCPD::textHint(f->edtAnexoAbdicaSeguro, QStringLiteral("Escolha o Arquivo de Ciência de Renuncia do Seguro"));
    });
    connect(acAnexoAbdicaSeguro, &QAction::triggered, this, [this] {
        // By the time a name comes back the file is already in storage. The field holds that
        // storage path, not the local file name.
        const QString nome = EnviaTermoRenuncia ? EnviaTermoRenuncia() : QString();
        if (!nome.isEmpty())
            TfrmCadSolicitacaoCPD::textHintOut(f->edtAnexoAbdicaSeguro, nome);
    });
}

// Picks the insured person from the contract under the same death and age rules as the new holder,
// and keeps the person's id for `coleta`. All the fields are overwritten, blanks included.
void TPaginasAlteracao::escolheSegurado()
{
    const QVariantMap p = pessoaValida(EscolhePessoa ? EscolhePessoa(f->lblContrato->text()) : QVariantMap());
    if (p.isEmpty())
        return;
    TfrmCadSolicitacaoCPD::textHintOut(f->edtNome, paTxt(p, "nmPessoa"));
    m_idPessoaAssegurado = p.value(QStringLiteral("idPessoa")).toInt();
    f->edtNascimento->setText(paDataDe(p.value(QStringLiteral("dtNascimento"))));
    f->edtRG->setText(paTxt(p, "cdRG"));
    f->edtCPF->setText(paTxt(p, "cdCPF"));
    f->edtFones->setText(paTxt(p, "cdTelefones"));
    f->edtFoneSms->setText(paTxt(p, "cdFoneSMS"));
}

// Reloads the list of insured persons from the database. For a stored request,
// `m_idPessoaSeguradoAnterior` must already hold the person recorded as previous; for a new one it
// is 0.
void TPaginasAlteracao::MontaAsseguradoAtual()
{
    LvAssegurado->clear();
    for (const PessoaAssegurada &p : AsseguradosAtuais(&DM->ADOConnection1, f->idContrato, m_idPessoaSeguradoAnterior)) {
        auto *it = new QTreeWidgetItem(LvAssegurado, {p.tipo, p.nome, p.nascimento, p.rg, p.cpf, p.fones, p.foneSMS});
        // The person's id travels hidden in the first column, where `coleta` reads it back.
        it->setData(0, Qt::UserRole, p.idPessoa);
    }
}

// ---------------------------------------------------------------- values in and out
void TPaginasAlteracao::mostra(const DadosSolicitacao &d)
{
    // Requests of other kinds do not use these pages, and their controls are left alone.
    if (!f->flags.alteracaoContratual())
        return;
    // A nonzero `getOP` means the request is already stored; zero means a new one, which needs
    // only the current values and a clean start.
    const bool guardada = f->getOP != 0;
    // The current values are kept whole and handed back by `coleta`, so the request records what
    // was shown and not what the disabled fields can be parsed into.
    m_atuais = d.atuais;
    const AtuaisContrato &a = d.atuais;
    // current values
    edtTitularA->setText(a.titular);
    edtNascA->setText(a.nascimento);
    edtFalecA->setText(a.falecimento);
    edtRgA->setText(a.rg);
    edtCpfA->setText(a.cpf);
    edtFonesA->setText(a.fones);
    edtEstadoCivilA->setText(a.estadoCivil);
    edtReligiaoA->setText(a.religiao);
    edtProfissaoA->setText(a.profissao);
    edtEmailA->setText(a.email);
    edtParentescoA->setText(a.parentesco);
    edtCelular->setText(a.celular);
    // Joins an address for display. Four blank parts give an empty field instead of bare
    // separators; if only the number is missing, the separators still appear.
    auto umaLinha = [](const QString &rua, const QString &numero, const QString &bairro, const QString &cidade) {
        if (rua.isEmpty() && numero.isEmpty() && bairro.isEmpty() && cidade.isEmpty())
            return QString();
        return rua + QStringLiteral(" Nº ") + numero + QStringLiteral(" - ") + bairro + QStringLiteral(" , ") + cidade;
    };
    edtEnderecoA->setText(umaLinha(a.logradouro, a.numero, a.bairro, a.cidade));
    edtEnderecoCobrancaA->setText(umaLinha(a.logradouroCobranca, a.numeroCobranca, a.bairroCobranca, a.cidadeCobranca));
    edtFilialA->setText(a.filial);
    edtFuncionarioA->setText(a.funcionario);
    edtPlanoA->setText(a.plano);
    edtAdesaoA->setText(a.adesao);
    edtCarenciaA->setText(a.carencia);
    edtFuncionarioPlanoA->setText(a.funcionarioPlano);
    edtDiaA->setText(a.ddVencimento);
    // The ids and the fee are restored before the sections below, which need them for the
    // insured-person list and the migration invoice.
    m_idServicoAtual = a.idServico;
    m_vlMigracao = d.plano.vlMigracao;
    m_idServicoNovo = d.plano.idServicoNovo;
    m_idFaturaMigracao = d.plano.idFaturaMigracao;
    m_idPessoaAssegurado = d.segurado.idPessoa;
    m_idPessoaSeguradoAnterior = guardada ? d.segurado.idPessoaAnterior : 0;

    // The list must be filled before the payment section selects the stored bank; a new request
    // passes 0 because it has none to keep.
    if (f->flags.flPagamento || f->flags.FlAlteraPlano)
        MontaBancoDebito(guardada ? d.pagamento.idBancoDebito : 0);

    if (!guardada) {
        // Every dependent field starts disabled and empty.
        for (QCheckBox *c : {f->chkAlterarEndereco, chkAlteraEnderecoCobranca, f->chkAlterarFilial, f->chkAlterarFuncionario,
                             f->chkAlterarPlano, chkAlteraDiaVencimento, f->chkDebitoAutomatico, f->chkCancelamentoSVA}) {
            // `toggled` is emitted only on a real change. Going on and then off makes the handlers
            // run their "off" side even when the box was already unchecked, which clears and
            // disables the dependent fields.
            c->setChecked(true);
            c->setChecked(false);
        }
        if (f->flags.flAssegurado)
            MontaAsseguradoAtual();
        return;
    }

    // holder
    if (f->flags.flAlteracaoTitular) {
        // From here on the request is a stored one, and each section is restored only if its
        // alteration flag is set.
        const DadosTitular &t = d.titular;
        // A type outside the group's buttons is skipped, leaving the form's present selection.
        if (t.tipo >= 0 && f->grpTipo->button(t.tipo)) {
            f->grpTipo->button(t.tipo)->setChecked(true);
            // Checking the button from code does not emit a click signal, so the handler is called
            // by hand, before the fields are filled.
            f->rgTipoClick(t.tipo);
        }
        f->chkTitularSairaDoPlano->setChecked(t.saiDoPlano);
        TfrmCadSolicitacaoCPD::textHintOut(f->edtNovoTitular, t.nome);
        f->edtNovoNascimento->setText(t.nascimento);
        f->edtNovoRG->setText(t.rg);
        f->edtNovoCPF->setText(t.cpf);
        f->edtNovoFone->setText(t.fones);
        f->edtNovoEmail->setText(t.email);
        f->edtApelido->setText(t.apelido);
        f->edtNovoCelular->setText(t.celular);
        // Blank choices are skipped so that an empty text is not marked as chosen.
        const QList<QPair<QLineEdit *, QString>> escolhas{{f->edtNovoEstadoCivil, t.estadoCivil}, {f->edtNovaReligiao, t.religiao},
                                                          {f->edtNovaProfissao, t.profissao}, {f->edtNovoParentesco, t.parentesco}};
        for (const auto &e : escolhas)
            if (!e.second.isEmpty())
                TfrmCadSolicitacaoCPD::textHintOut(e.first, e.second);
    }
    // additional data
    if (f->flags.flAlteraAdicionais) {
        const DadosAdicionais &x = d.adicionais;
        f->chkAlterarEndereco->setChecked(x.alteraEndereco);
        if (x.alteraEndereco) {
            // Enabling the street also enables district, city, complement, postal code and
            // reference point, through `eventFilter`.
            f->edtEnderecoNovo->setEnabled(true);
            f->edtNumeroNovo->setEnabled(true);
            f->edtEnderecoNovo->setText(x.endereco);
            f->edtNumeroNovo->setText(x.numero);
            edtBairroNovo->setText(x.bairro);
            edtCidadeNova->setText(x.cidade);
            edtComplementoNovo->setText(x.complemento);
            edtCdCEP->setText(x.cep);
            edtPontoReferenciaNova->setText(x.pontoRef);
        }
        f->chkAlterarFilial->setChecked(x.alteraFilial);
        // Set directly as well, because the box emits nothing when it already has the stored
        // state.
        f->edtNovaFilial->setEnabled(x.alteraFilial);
        if (x.alteraFilial)
            TfrmCadSolicitacaoCPD::textHintOut(f->edtNovaFilial, x.filial);
        f->chkAlterarFuncionario->setChecked(x.alteraFuncionario);
        f->edtNovoFuncionario->setEnabled(x.alteraFuncionario);
        rgTipoRepresentante->setEnabled(x.alteraFuncionario);
        if (x.alteraFuncionario) {
            paEscolhe(grpTipoRepresentante, x.tipoFuncionario);
            // The name stored with the request is shown instead of a new query, since the
            // contract's employee may have changed meanwhile.
            edtFuncionarioA->setText(x.funcionarioAtual);
            TfrmCadSolicitacaoCPD::textHintOut(f->edtNovoFuncionario, x.funcionario);
        }
    }
    // payment
    if (f->flags.flPagamento) {
        const DadosPagamento &g = d.pagamento;
        // The same on-then-set step as for a new request, so the handler runs for a stored "off"
        // as well.
        f->chkDebitoAutomatico->setChecked(true);
        f->chkDebitoAutomatico->setChecked(g.debitoAutomatico);
        if (g.debitoAutomatico) {
            {
                // Without the blocker, selecting the bank would run the mask handler, which can
                // empty branch and account. The inner scope ends the blocking as soon as the bank
                // is positioned.
                QSignalBlocker b(f->cbbBancoDebito);
                ui::PosicionaCbb(f->cbbBancoDebito, g.idBancoDebito);
            }
            // Stored as shown by the bank's mask: shown again as stored.
            f->edtCdAgenciaBancoDebito->setInputMask(QString());
            f->edtCdContaBancoDebito->setInputMask(QString());
            f->edtCdAgenciaBancoDebito->setText(g.agencia);
            f->edtCdContaBancoDebito->setText(g.conta);
            f->edtCdCPFBancoDebito->setText(g.cpfDebito);
        }
        // Shown again so that a correction keeps it (the update writes every column).
        edtCdContaOperacao->setText(g.contaOperacao);
        chkAlteraEnderecoCobranca->setChecked(g.alteraCobranca);
        if (g.alteraCobranca) {
            // Ticking the box has already selected option 0; the stored option replaces it. The
            // handler then clears the fields, which is why the texts come last.
            paEscolhe(grpCobranca, g.cobranca);
            rgCobrancaClick();
            edtEnderecoNovoCobranca->setText(g.endereco);
            edtNumeroNovoCobranca->setText(g.numero);
            edtBairroNovoCobranca->setText(g.bairro);
            edtCidadeNovaCobranca->setText(g.cidade);
            edtComplementoNovoCobranca->setText(g.complemento);
            edtCdCEPCobranca->setText(g.cep);
            edtPontoReferenciaNovaCobranca->setText(g.pontoRef);
        }
    }
    // plan and due day
    if (f->flags.FlAlteraPlano) {
        const DadosPlano &p = d.plano;
        // The handler clears both dates, so it is made to run now, before the stored ones are
        // written.
        f->chkAlterarPlano->setChecked(true);
        f->chkAlterarPlano->setChecked(p.alteraPlano);
        if (p.alteraPlano) {
            TfrmCadSolicitacaoCPD::textHintOut(f->edtNovoPlano, p.plano);
            TfrmCadSolicitacaoCPD::textHintOut(f->edtFuncionarioPlano, p.funcionario);
            f->edtNovaAdesao->setText(p.novaAdesao);
            f->edtNovaCarencia->setText(p.novaCarencia);
            // The notice is shown only for a fee whose invoice was already generated. It takes the
            // invoice's real due date, and a non-null `vlPago` counts as paid. If the invoice is
            // no longer found, the notice is not shown by this step.
            if (m_vlMigracao > 0 && m_idFaturaMigracao > 0) {
                auto q = db::NovaQuery(QStringLiteral("select dtVencimento, vlPago from cntFatura where idFatura = :f"), &DM->ADOConnection1,
                                       {{QStringLiteral("f"), m_idFaturaMigracao}});
                if (!q->eof())
                    mostraMigracao(q->fieldByName(QStringLiteral("dtVencimento")).asDate(),
                                   !q->fieldByName(QStringLiteral("vlPago")).isNull());
            }
        }
        chkAlteraDiaVencimento->setChecked(true);
        chkAlteraDiaVencimento->setChecked(p.alteraVencimento);
        // The list starts at day 1, so stored day 10 selects index 9.
        if (p.alteraVencimento)
            cbbDia->setCurrentIndex(p.diaVencimento - 1);
        // Runs the handler first, which empties the justification and sets whether it can be
        // edited; the stored text follows.
        f->chkCancelamentoSVA->setChecked(true);
        f->chkCancelamentoSVA->setChecked(p.cancelamentoSVA);
        if (p.cancelamentoSVA)
            f->edtJustificativaSVA_Cancelamento->setText(p.justificativaSVA);
    }
    // insured person
    if (f->flags.flAssegurado) {
        const DadosSegurado &s = d.segurado;
        TfrmCadSolicitacaoCPD::textHintOut(f->edtNome, s.nome);
        f->edtRG->setText(s.rg);
        f->edtCPF->setText(s.cpf);
        f->edtFones->setText(s.fones);
        f->edtFoneSms->setText(s.foneSMS);
        f->edtNascimento->setText(s.nascimento);
        f->chkAbreMaoSeguro->setChecked(s.abreMaoSeguro);
        // The box reacts to clicks only, so the field's visibility is set here.
        f->edtAnexoAbdicaSeguro->setVisible(s.abreMaoSeguro);
        if (s.abreMaoSeguro)
            TfrmCadSolicitacaoCPD::textHintOut(f->edtAnexoAbdicaSeguro, s.anexoRenuncia);
        MontaAsseguradoAtual();
    }
}

// Completes `d` with what these pages hold. It does not fill every value: the new adhesion date,
// for example, is read from `d`, so the form's own values must be there before this call. Sections
// are written whether or not their alteration is active; the flags and boxes tell which ones
// count.
void TPaginasAlteracao::coleta(DadosSolicitacao &d) const
{
    d.atuais = m_atuais;
    // A pick field still showing its hint gives an empty string, so the hint is never stored as a
    // name.
    auto escolhido = [](const QLineEdit *e) { return TfrmCadSolicitacaoCPD::Escolhido(e) ? e->text().trimmed() : QString(); };
    DadosTitular &t = d.titular;
    t.nome = escolhido(f->edtNovoTitular);
    t.apelido = f->edtApelido->text();
    t.email = f->edtNovoEmail->text();
    t.celular = f->edtNovoCelular->text();
    t.estadoCivil = escolhido(f->edtNovoEstadoCivil);
    t.religiao = escolhido(f->edtNovaReligiao);
    t.profissao = escolhido(f->edtNovaProfissao);
    t.parentesco = escolhido(f->edtNovoParentesco);
    t.saiDoPlano = f->chkTitularSairaDoPlano->isChecked();

    DadosAdicionais &x = d.adicionais;
    x.bairro = edtBairroNovo->text();
    x.cidade = edtCidadeNova->text();
    x.complemento = edtComplementoNovo->text();
    // A masked field's text keeps the separators, so an untouched postal code is collected as a
    // lone dash and not as an empty string.
    x.cep = edtCdCEP->text();
    x.pontoRef = edtPontoReferenciaNova->text();
    x.filial = escolhido(f->edtNovaFilial);
    // No selection (-1) is stored as 0, the plan's employee.
    x.tipoFuncionario = qMax(0, grpTipoRepresentante->checkedId());
    x.funcionarioAtual = edtFuncionarioA->text();
    x.funcionario = escolhido(f->edtNovoFuncionario);

    DadosPlano &p = d.plano;
    // The waiting date follows the adhesion typed, as on leaving the field.
    if (util::ValidaData(p.novaAdesao.trimmed(), true))
        p.novaCarencia = CarenciaDaAdesao(QDate::fromString(p.novaAdesao.trimmed(), QStringLiteral("dd/MM/yyyy"))).toString(QStringLiteral("dd/MM/yyyy"));
    // Plan and employee count only when really chosen, while the service id and fee below come
    // from the last pick or from the stored request.
    p.plano = escolhido(f->edtNovoPlano);
    p.funcionario = escolhido(f->edtFuncionarioPlano);
    p.idServicoNovo = m_idServicoNovo;
    p.vlMigracao = m_vlMigracao;
    p.idFaturaMigracao = m_idFaturaMigracao;
    p.alteraVencimento = chkAlteraDiaVencimento->isChecked();
    // Index 0 is day 1, so a day is written even when no change was requested; `alteraVencimento`
    // tells whether it applies.
    p.diaVencimento = cbbDia->currentIndex() + 1;

    DadosPagamento &g = d.pagamento;
    // A negative key from the list is stored as 0, the value used for no bank.
    g.idBancoDebito = qMax(0, ui::CbbChave(f->cbbBancoDebito));
    g.contaOperacao = edtCdContaOperacao->text();
    g.alteraCobranca = chkAlteraEnderecoCobranca->isChecked();
    // Unlike the employee type, -1 is kept here and means that no option is selected.
    g.cobranca = grpCobranca->checkedId();
    g.endereco = edtEnderecoNovoCobranca->text();
    g.numero = edtNumeroNovoCobranca->text();
    g.bairro = edtBairroNovoCobranca->text();
    g.cidade = edtCidadeNovaCobranca->text();
    g.complemento = edtComplementoNovoCobranca->text();
    g.cep = edtCdCEPCobranca->text();
    g.pontoRef = edtPontoReferenciaNovaCobranca->text();

    DadosSegurado &s = d.segurado;
    s.idPessoa = m_idPessoaAssegurado;
    // The first listed person is taken as the previous insured one, with 0 when the list is empty.
    // The list must therefore have been loaded before the values are collected.
    s.idPessoaAnterior = LvAssegurado->topLevelItemCount() > 0 ? LvAssegurado->topLevelItem(0)->data(0, Qt::UserRole).toInt() : 0;
    s.anexoRenuncia = escolhido(f->edtAnexoAbdicaSeguro);
}

// Settles uploaded files when the form is hidden and keeps the new-address fields in the same
// state as the street. It only observes: the event always goes on to the base class.
bool TPaginasAlteracao::eventFilter(QObject *o, QEvent *e)
{
    // The form closes: a saved request keeps the uploaded term, an unsaved one takes it away again.
    if (o == f && e->type() == QEvent::Hide && m_arquivos) {
        // The dialog's result tells a saved request from an abandoned one, so the form must close
        // as accepted only after a successful save.
        if (f->result() == QDialog::Accepted)
            m_arquivos->ConcluiGravacao();
        else
            m_arquivos->Descarta();
        // Dropping the manager keeps a second hide from settling the same files again; a later
        // upload creates a new one.
        m_arquivos.reset();
    }
    // Reacting to the field's own state, and not to a particular box, covers whatever code enables
    // or disables the street.
    if (o == f->edtEnderecoNovo && e->type() == QEvent::EnabledChange) {
        const bool on = f->edtEnderecoNovo->isEnabled();
        for (QLineEdit *x : {edtBairroNovo, edtCidadeNova, edtComplementoNovo, edtCdCEP, edtPontoReferenciaNova})
            x->setEnabled(on);
    }
    return QObject::eventFilter(o, e);
}
