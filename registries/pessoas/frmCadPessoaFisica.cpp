/*
 * Lets the user list, search, include, change and delete natural persons, on top of the generic
 * flow of TfrmCad_SP. The base class drives the buttons; this class supplies the query (MontaQry),
 * the copy from row to controls (SetFields), the copy from controls to data (Dados) and the
 * writes. The id members hold the keys that the Monta methods select in the combo boxes, so they
 * are set before those methods run. Wishes typed during an inclusion wait in DesejosPendentes
 * until the person is inserted. When flCadastroUsuario is set the window serves as a picker and
 * closes itself after a save or a choice.
 */
#include "registries/pessoas/frmCadPessoaFisica.h"
#include "core/ui/AreaRolavel.h"
#include "registries/enderecos/frmCadCidade.h"
#include "registries/tabelas/frmCadEstadoCivil.h"
#include "registries/tabelas/frmCadProfissao.h"
#include "registries/tabelas/frmCadReligiao.h"
#include "registries/tabelas/frmCadTipoAposentadoria.h"
#include "registries/pessoas/frmUltimoDesejo.h"
#include "core/MetadadosTelas.h"
#include "core/ui/DataGrid.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"
#include "core/db/BuscaPorChaves.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

QV_REGISTRA_TELA(TfrmCadPessoaFisica);

static const QString kSemEscolha = QStringLiteral("-- NÃO INFORMADO --");

TfrmCadPessoaFisica::TfrmCadPessoaFisica(QWidget *parent) : TfrmCad_SP(parent)
{
    AplicaMetadados(this);
    AdicionaColunaGrade(QStringLiteral("nmPessoa"), QStringLiteral("Nome"), 250);
    AdicionaColunaGrade(QStringLiteral("dtNascimento"), QStringLiteral("Nascimento"), 70, TDateColumn);
    AdicionaColunaGrade(QStringLiteral("dtFalecimento"), QStringLiteral("Falecimento"), 70, TDateColumn);
    AdicionaColunaGrade(QStringLiteral("cdCPF"), QStringLiteral("CPF"), 100);
    AdicionaColunaGrade(QStringLiteral("cdRG"), QStringLiteral("RG"), 100);
    AdicionaColunaGrade(QStringLiteral("dsApelido"), QStringLiteral("Apelido"), 100);
    AdicionaColunaGrade(QStringLiteral("dsEstadoCivil"), QStringLiteral("Estado Civil"), 100);
    AdicionaColunaGrade(QStringLiteral("nmProfissao"), QStringLiteral("Profissão"), 100);
    AdicionaColunaGrade(QStringLiteral("nmCidade"), QStringLiteral("Naturalilade"), 100);
    AdicionaColunaGrade(QStringLiteral("nmReligiao"), QStringLiteral("Religião"), 100);
    DefineTabela(QStringLiteral("tbgPessoa"), QStringLiteral("idPessoa"));
    BaseExecutaProcs = false;   // the person (and the wishes typed with it) is written by TPessoaFisica
    BaseAbreQry = false;   // MontaQry opens the list to format the CPF of the rows read
    // The position of an item is the itemBusca number given to SQLLista and BindBusca, for example
    // 3 for RG. Reordering the items here without changing those functions would search the wrong
    // column.
    cmbLocalizaPor->addItems({QStringLiteral("Nome"), QStringLiteral("Nome Social"), QStringLiteral("Telefone"),
                              QStringLiteral("RG"), QStringLiteral("CPF")});

    auto *g = new QGridLayout(AreaRolavel(tbsDados));
    // Both helpers below advance this row counter, so the order of their calls is the order of the
    // fields on screen.
    int linha = 0;
    // Adds a label and an edit box in one row. A max of 0 leaves the length alone, as for masked
    // boxes, whose mask already fixes it.
    auto edit = [&](const char *nome, const QString &rotulo, int max, const QString &mascara = QString()) {
        auto *e = new QLineEdit(tbsDados);
        e->setObjectName(QString::fromLatin1(nome));
        if (max > 0)
            e->setMaxLength(max);
        if (!mascara.isEmpty())
            e->setInputMask(mascara);
        g->addWidget(new QLabel(rotulo, tbsDados), linha, 0);
        g->addWidget(e, linha++, 1, 1, 2);
        return e;
    };
    // Adds a label and a combo box. When botao is given, a "..." button is created in the third
    // column and returned through it; edit boxes span that column instead.
    auto combo = [&](const char *nome, const QString &rotulo, QPushButton **botao, const char *nomeBotao) {
        auto *c = new QComboBox(tbsDados);
        c->setObjectName(QString::fromLatin1(nome));
        g->addWidget(new QLabel(rotulo, tbsDados), linha, 0);
        g->addWidget(c, linha, 1);
        if (botao) {
            *botao = new QPushButton(QStringLiteral("..."), tbsDados);
            (*botao)->setObjectName(QString::fromLatin1(nomeBotao));
            (*botao)->setMaximumWidth(30);
            g->addWidget(*botao, linha, 2);
        }
        ++linha;
        return c;
    };
    // Name and RG are not cut while typed or pasted: saving refuses what is too long, with a message.
    EdtNmPessoa = edit("EdtNmPessoa", QStringLiteral("Nome"), 0);
    cmbGenero = combo("cmbGenero", QStringLiteral("Gênero"), nullptr, nullptr);
    EdtDsApelido = edit("EdtDsApelido", QStringLiteral("Apelido"), 30);
    edtDsNomeSocial = edit("edtDsNomeSocial", QStringLiteral("Nome Social"), 100);
    EdtCdRG = edit("EdtCdRG", QStringLiteral("RG"), 0);
    EdtCdCPF = edit("EdtCdCPF", QStringLiteral("CPF"), 0, QStringLiteral("999.999.999-99;_"));
    EdtDtNascimento = edit("EdtDtNascimento", QStringLiteral("Nascimento"), 0, QStringLiteral("99/99/9999;_"));
    cmbEstadoNascimento = combo("cmbEstadoNascimento", QStringLiteral("UF Nascimento"), nullptr, nullptr);
    cmbCidadeNascimento = combo("cmbCidadeNascimento", QStringLiteral("Naturalidade"), &btnCidadeNascimento,
                                "btnCidadeNascimento");
    EdtDtFalecimento = edit("EdtDtFalecimento", QStringLiteral("Falecimento"), 0, QStringLiteral("99/99/9999;_"));
    medtFoneSMS = edit("medtFoneSMS", QStringLiteral("Celular Contato SMS"), 0, QStringLiteral("(99)99999-9999;_"));
    EdtCdTelefones = edit("EdtCdTelefones", QStringLiteral("Telefones"), 200);
    EdtDsEmail = edit("EdtDsEmail", QStringLiteral("E-mail"), 70);
    cmbProfissao = combo("cmbProfissao", QStringLiteral("Profissão"), &btnProfissao, "btnProfissao");
    cbbTipoAposentadoria = combo("cbbTipoAposentadoria", QStringLiteral("Tipo de Aposentadoria"), &BtnTipoAposentadoria,
                                 "BtnTipoAposentadoria");
    // Stays disabled until a profession that allows it is chosen; see cmbProfissaoChange.
    cbbTipoAposentadoria->setEnabled(false);
    cmbReligiao = combo("cmbReligiao", QStringLiteral("Religião"), &BtnReligiao, "BtnReligiao");
    cmbEstadoCivil = combo("cmbEstadoCivil", QStringLiteral("Estado Civil"), &btnEstadoCivil, "btnEstadoCivil");
    btnUltimoDesejo = new QPushButton(QStringLiteral("Último Desejo"), tbsDados);
    btnUltimoDesejo->setObjectName(QStringLiteral("btnUltimoDesejo"));
    g->addWidget(btnUltimoDesejo, linha++, 1);
    // The empty row after the last one takes the spare height, which keeps the fields together at
    // the top.
    g->setRowStretch(linha, 1);

    connect(EdtCdCPF, &QLineEdit::editingFinished, this, &TfrmCadPessoaFisica::EdtCdCPFExit);
    // activated fires for a choice made by the user, not when code refills the box, so loading a
    // person does not run these handlers.
    connect(cmbProfissao, qOverload<int>(&QComboBox::activated), this, [this] { cmbProfissaoChange(); });
    // Another state makes the selected city meaningless, so the city list is rebuilt with none
    // chosen.
    connect(cmbEstadoNascimento, qOverload<int>(&QComboBox::activated), this, [this] { MontaCidadeNascimento(0); });
    connect(btnUltimoDesejo, &QPushButton::clicked, this, &TfrmCadPessoaFisica::btnUltimoDesejoClick);
    connect(btnEstadoCivil, &QPushButton::clicked, this,
            [this] { AbrePicker<TfrmCadEstadoCivil>(idEstadoCivil, &TfrmCadPessoaFisica::MontaEstadoCivil); });
    // Refilling the box in code does not emit activated, so the retirement rule is applied by hand
    // after the picker.
    connect(btnProfissao, &QPushButton::clicked, this, [this] {
        AbrePicker<TfrmCadProfissao>(idProfissao, &TfrmCadPessoaFisica::MontaProfissao);
        cmbProfissaoChange();
    });
    connect(BtnReligiao, &QPushButton::clicked, this,
            [this] { AbrePicker<TfrmCadReligiao>(idReligiao, &TfrmCadPessoaFisica::MontaReligiao); });
    connect(BtnTipoAposentadoria, &QPushButton::clicked, this,
            [this] { AbrePicker<TfrmCadTipoAposentadoria>(idTipoAposentadoria, &TfrmCadPessoaFisica::MontaTipoAposentadoria); });
    connect(btnCidadeNascimento, &QPushButton::clicked, this,
            [this] { AbrePicker<TfrmCadCidade>(idCidadeNascimento, &TfrmCadPessoaFisica::RetornaCidadeNascimento); });
}

// Opens a table's own window so the user can pick or add an entry. A result of 1 means a choice
// was made and its key is in Local->Coringa. The key is stored in the member before remonta runs,
// because the refill reads that member to select the row. Any other result leaves the key and the
// combo box as they were.
template <class T> void TfrmCadPessoaFisica::AbrePicker(int &chave, void (TfrmCadPessoaFisica::*remonta)())
{
    T *frm = nullptr;
    if (Local->CriaFormSP(frm, true, false, x() + 25, y() + 25) == 1) {
        chave = Local->Coringa.toInt();
        (this->*remonta)();
    }
}

void TfrmCadPessoaFisica::FormShow()
{
    TfrmCad_SP::FormShow();
    // An opener that sets Inclui gets the window already in inclusion, once the base class has
    // finished showing it.
    if (Inclui)
        tbtIncluiClick();
}

void TfrmCadPessoaFisica::FormClose(TCloseAction &Action)
{
    if (P)
        P();
    emit Fechada();
    TfrmCad_SP::FormClose(Action);
}

QString TfrmCadPessoaFisica::nmPessoa() const { return EdtNmPessoa->text(); }

QString TfrmCadPessoaFisica::CPF() const { return util::RetornaNumeros(EdtCdCPF->text()); }

// Rebuilds and opens the list query for the current operation. There are three forms: one person
// by key, the search typed, or the first persons by name.
void TfrmCadPessoaFisica::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    QRY.close();
    // The forms use different parameter names, so those of the previous query must go first.
    QRY.clearParams();
    using F = TPessoaFisica::Filtro;
    // Inclusion, change, a request to fill the fields or a pending LocalizaID all read the single
    // person in ChaveID. That is how a person just inserted is found again, since SetInsert stores
    // the new key there.
    const bool porChave = op == TOperacao::i || op == TOperacao::u || PreencherCampos || LocalizaID;
    const int item = cmbLocalizaPor->currentIndex();
    QRY.setSQL(TPessoaFisica::SQLLista(porChave ? F::Chave : op == TOperacao::l ? F::Busca : F::Nenhum, item));
    if (porChave) {
        QRY.bind(QStringLiteral("idPessoa"), ChaveID);
        // LocalizaID serves one opening; left set, it would keep later lists tied to this key.
        LocalizaID = false;
    } else if (op == TOperacao::l) {
        // The item must be the one passed to SQLLista, because it decides which parameter the
        // query contains.
        TPessoaFisica::BindBusca(QRY, item, EdtTextoLocaliza->text());
    }
    QRY.open();
    // Works on the rows already read, so it has to follow open.
    TPessoaFisica::FormataLista(QRY);
}

void TfrmCadPessoaFisica::btnLocalizaClick()
{
    TfrmCad_SP::btnLocalizaClick();
    // The name search stops at a maximum number of persons, so its count is worded by
    // textoQuantidade; the other searches keep the base class's label.
    if (cmbLocalizaPor->currentIndex() == 0 && QRY.active())
        lblQtdResultado->setText(db::busca::textoQuantidade(QRY.recordCount()));
}

// Collects the controls into the structure that ValidaGravacao and Grava use. DesejosPendentes is
// not copied here; SetInsert adds it.
TDadosPessoaFisica TfrmCadPessoaFisica::Dados() const
{
    TDadosPessoaFisica d;
    d.nmPessoa = EdtNmPessoa->text();
    // With nothing selected the result is -1, which the validation can tell apart from a real key.
    d.idGenero = cmbGenero->currentIndex() < 0 ? -1 : cmbGenero->currentData().toInt();
    d.dsApelido = EdtDsApelido->text();
    d.dsNomeSocial = edtDsNomeSocial->text();
    d.cdRG = EdtCdRG->text();
    d.cdCPF = util::RetornaNumeros(EdtCdCPF->text());
    // text() drops the blanks of a mask, so a half-typed date would lose positions. displayText()
    // keeps them: "1_/02/2000" becomes "1 /02/2000", and an untouched box gives the blank mask
    // with its slashes.
    d.dtNascimento = EdtDtNascimento->displayText().replace(QLatin1Char('_'), QLatin1Char(' '));
    d.dtFalecimento = EdtDtFalecimento->displayText().replace(QLatin1Char('_'), QLatin1Char(' '));
    d.cdFoneSMS = util::RetornaNumeros(medtFoneSMS->text());
    d.cdTelefones = EdtCdTelefones->text();
    d.dsEmail = EdtDsEmail->text();
    d.idEstadoCivil = ui::CbbChaveEscolhida(cmbEstadoCivil);
    d.idProfissao = ui::CbbChaveEscolhida(cmbProfissao);
    d.idReligiao = ui::CbbChaveEscolhida(cmbReligiao);
    d.idCidadeNascimento = ui::CbbChaveEscolhida(cmbCidadeNascimento);
    d.idTipoAposentadoria = ui::CbbChaveEscolhida(cbbTipoAposentadoria);
    return d;
}

void TfrmCadPessoaFisica::SetInsert()
{
    TDadosPessoaFisica d = Dados();
    // Only an insert carries the wishes typed beforehand; Grava writes them together with the
    // person or writes neither.
    d.DesejosPendentes = DesejosPendentes;
    // If Grava throws, ChaveID keeps its old value; otherwise it holds the new key, by which
    // MontaQry reads the person back.
    ChaveID = TPessoaFisica::Grava(d, 0, Local->nmLogin);
}

void TfrmCadPessoaFisica::SetUpdate() { TPessoaFisica::Grava(Dados(), ChaveID, Local->nmLogin); }

void TfrmCadPessoaFisica::SetDelete()
{
    // The deletion runs on the form's own SPD, unlike the other writes, which go through
    // TPessoaFisica::Grava. The parameters are declared before the key is set.
    TPessoaFisica::DeclaraDelete(SPD);
    SPD.setParam(QStringLiteral("idPessoa"), ChaveID);
    SPD.execProc();
}

void TfrmCadPessoaFisica::SetFields()
{
    // Without a current row the controls keep what they show.
    if (QRY.isEmpty() || QRY.eof())
        return;
    auto s = [this](const char *c) { return QRY.fieldByName(QString::fromLatin1(c)).asString().trimmed(); };
    auto data = [this](const char *c) {
        const db::Field f = QRY.fieldByName(QString::fromLatin1(c));
        // A null date becomes an empty text, which leaves the masked box blank instead of showing
        // an invalid date.
        return f.isNull() ? QString() : f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
    };
    ChaveID = QRY.fieldByName(QStringLiteral("idPessoa")).asInteger();
    // The box edits nmPessoaOriginal, not the nmPessoa column shown in the grid. Loading the
    // grid's column here would save the displayed name over the registered one wherever the two
    // differ.
    EdtNmPessoa->setText(s("nmPessoaOriginal"));
    edtDsNomeSocial->setText(s("dsNomeSocial"));
    EdtDsApelido->setText(s("dsApelido"));
    medtFoneSMS->setText(s("cdFoneSMS"));
    EdtCdTelefones->setText(s("cdTelefones"));
    EdtDsEmail->setText(s("dsEmail"));
    EdtCdCPF->setText(s("cdCPF"));
    EdtCdRG->setText(s("cdRG"));
    EdtDtNascimento->setText(data("dtNascimento"));
    EdtDtFalecimento->setText(data("dtFalecimento"));
    // The keys are stored first because the Monta calls at the end select their rows from these
    // members.
    idEstadoCivil = QRY.fieldByName(QStringLiteral("idEstadoCivil")).asInteger();
    idProfissao = QRY.fieldByName(QStringLiteral("idProfissao")).asInteger();
    idTipoAposentadoria = QRY.fieldByName(QStringLiteral("idTipoAposentadoria")).asInteger();
    idCidadeNascimento = QRY.fieldByName(QStringLiteral("idCidadeNascimento")).asInteger();
    idReligiao = QRY.fieldByName(QStringLiteral("idReligiao")).asInteger();
    const int genero = QRY.fieldByName(QStringLiteral("idGenero")).asInteger();
    // A row without a positive idGenero falls back on flMasculino: true gives 1, false gives 2.
    idGenero = genero > 0 ? genero : (QRY.fieldByName(QStringLiteral("flMasculino")).asBoolean() ? 1 : 2);
    MontaGenero();
    RetornaCidadeNascimento();
    MontaEstadoCivil();
    MontaProfissao();
    MontaTipoAposentadoria();
    MontaReligiao();
}

void TfrmCadPessoaFisica::Foco()
{
    // A disabled control cannot take the focus, so the gender box receives it when the name is
    // locked.
    if (EdtNmPessoa->isEnabled())
        EdtNmPessoa->setFocus();
    else
        cmbGenero->setFocus();
    EdtNmPessoa->selectAll();
}

void TfrmCadPessoaFisica::MontaGenero()
{
    ui::MontaCbbNaChave(cmbGenero, QStringLiteral("select idGenero, dsGenero from tbgGenero order by dsGenero"),
                        QStringLiteral("idGenero"), QStringLiteral("dsGenero"), QString(), idGenero);
}

void TfrmCadPessoaFisica::MontaEstadoNascimento(int idEstado)
{
    ui::MontaCbbNaChave(cmbEstadoNascimento, QStringLiteral("select idEstado, sgEstado from tbgEstado order by sgEstado"),
                        QStringLiteral("idEstado"), QStringLiteral("sgEstado"), QStringLiteral("---"), idEstado);
}

void TfrmCadPessoaFisica::MontaCidadeNascimento(int idCidade)
{
    const int idEstado = ui::CbbChaveEscolhida(cmbEstadoNascimento);
    // With no state chosen, the condition ":estado > 0" returns no rows and the box holds just its
    // "not defined" entry. The city passed in counts only while idCidadeNascimento holds a key;
    // otherwise 0 is selected.
    ui::MontaCbbNaChave(cmbCidadeNascimento,
                        QStringLiteral("select idCidade, nmCidade from tbgCidade where idEstado = :estado and :estado > 0"
                                       " order by nmCidade"),
                        QStringLiteral("idCidade"), QStringLiteral("nmCidade"), QStringLiteral("-- NÃO DEFINIDA -"),
                        idCidadeNascimento >= 1 ? idCidade : 0, {{QStringLiteral("estado"), idEstado}});
}

// Sets both birthplace boxes from idCidadeNascimento, when a person is loaded and after the city
// picker. The state is looked up from the city, so picking a city of another state switches the
// state box too. A city that is not found gives state 0, that is, none.
void TfrmCadPessoaFisica::RetornaCidadeNascimento()
{
    const int idEstado = Local->Volte(QStringLiteral("select E.idEstado from tbgEstado E join tbgCidade C on C.idEstado = E.idEstado"
                                                     " where C.idCidade = :id"),
                                      QStringLiteral("idEstado"), QVariantMap{{QStringLiteral("id"), idCidadeNascimento}}, 0)
                             .toInt();
    // The state comes first because MontaCidadeNascimento reads its key from the state box.
    MontaEstadoNascimento(idEstado);
    MontaCidadeNascimento(idCidadeNascimento);
}

// Marital status, profession and religion start with an empty choice, so that a person without one
// neither shows nor stores the first row.
void TfrmCadPessoaFisica::MontaEstadoCivil()
{
    ui::MontaCbbNaChave(cmbEstadoCivil,
                        QStringLiteral("select idEstadoCivil, dsEstadoCivil from TbgEstadoCivil order by dsEstadoCivil"),
                        QStringLiteral("idEstadoCivil"), QStringLiteral("dsEstadoCivil"), kSemEscolha, idEstadoCivil);
}

void TfrmCadPessoaFisica::MontaProfissao()
{
    ui::MontaCbbNaChave(cmbProfissao, QStringLiteral("select idProfissao, nmProfissao from TbgProfissao order by nmProfissao"),
                        QStringLiteral("idProfissao"), QStringLiteral("nmProfissao"), kSemEscolha, idProfissao);
}

void TfrmCadPessoaFisica::MontaReligiao()
{
    ui::MontaCbbNaChave(cmbReligiao, QStringLiteral("select idReligiao, nmReligiao from TbgReligiao order by nmReligiao"),
                        QStringLiteral("idReligiao"), QStringLiteral("nmReligiao"), kSemEscolha, idReligiao);
}

void TfrmCadPessoaFisica::MontaTipoAposentadoria()
{
    ui::MontaCbbNaChave(cbbTipoAposentadoria,
                        QStringLiteral("select idTipoAposentadoria, nmTipoAposentadoria from tbgTipoAposentadoria"
                                       " order by nmTipoAposentadoria"),
                        QStringLiteral("idTipoAposentadoria"), QStringLiteral("nmTipoAposentadoria"),
                        QStringLiteral("-- SELECIONE UM TIPO --"), idTipoAposentadoria);
}

void TfrmCadPessoaFisica::cmbProfissaoChange()
{
    // The rule looks at the profession's name as displayed, not at its key, so renaming a
    // profession can change the outcome.
    const bool habilita = TPessoaFisica::AposentadoriaHabilitada(cmbProfissao->currentText());
    cbbTipoAposentadoria->setEnabled(habilita);
    // A disabled box is still read by Dados. Going back to the first row, the "select a type"
    // entry, keeps the previous type from being saved with a profession that does not allow it; -1
    // covers a box with no rows.
    if (!habilita)
        cbbTipoAposentadoria->setCurrentIndex(cbbTipoAposentadoria->count() > 0 ? 0 : -1);
}

void TfrmCadPessoaFisica::tbtIncluiClick()
{
    TfrmCad_SP::tbtIncluiClick();
    // The base class may not have entered inclusion; the fields are then left untouched.
    if (GetOp() != TOperacao::i)
        return;
    // Drops wishes left from an earlier inclusion, which would otherwise be written for the wrong
    // person.
    DesejosPendentes.clear();
    // A new person starts with gender 1 selected and with none of the other keys, so nothing
    // carries over from the person shown before.
    idGenero = 1;
    idEstadoCivil = idProfissao = idCidadeNascimento = idReligiao = idTipoAposentadoria = 0;
    MontaGenero();
    MontaEstadoNascimento(0);
    MontaCidadeNascimento(0);
    MontaEstadoCivil();
    MontaProfissao();
    MontaTipoAposentadoria();
    MontaReligiao();
    cbbTipoAposentadoria->setEnabled(false);
}

void TfrmCadPessoaFisica::tbtCancelaClick()
{
    // Wishes typed for a person who will not be created must not reach the next one.
    DesejosPendentes.clear();
    // Opened from user registration, cancelling closes the window instead of going back to the
    // list.
    if (flCadastroUsuario && Secundaria) {
        close();
        return;
    }
    TfrmCad_SP::tbtCancelaClick();
}

void TfrmCadPessoaFisica::tbtGravaClick()
{
    // The validation gets the server's date, not the clock of this computer.
    const TFalhaPessoaFisica f = TPessoaFisica::ValidaGravacao(Dados(), IncluiTitular, flCPFObrigatorio, Local->dtServidor);
    if (!f.ok()) {
        Local->MSG_OK(f.Mensagem);
        using C = TCampoPessoaFisica;
        // The name box is the fallback target: it serves the Nome failure and any field without a
        // case below.
        QWidget *alvo = EdtNmPessoa;
        switch (f.Campo) {
        case C::Genero: alvo = cmbGenero; break;
        case C::CPF: alvo = EdtCdCPF; break;
        case C::RG: alvo = EdtCdRG; break;
        case C::FoneSMS: alvo = medtFoneSMS; break;
        case C::Nascimento: alvo = EdtDtNascimento; break;
        case C::Falecimento: alvo = EdtDtFalecimento; break;
        case C::Email: alvo = EdtDsEmail; break;
        default: break;
        }
        alvo->setFocus();
        return;
    }
    // Cleared before the base class saves and set again by AposExecutarGravacao. A save that is
    // refused therefore leaves it false, and an earlier success cannot close the window.
    m_gravou = false;
    TfrmCad_SP::tbtGravaClick();
    // User registration confirms the person and closes, but only after a save that went through.
    if (m_gravou && flCadastroUsuario && Secundaria && isVisible())
        close();
}

void TfrmCadPessoaFisica::btnOKClick()
{
    TfrmCad_SP::btnOKClick();
    // The base class may already have closed the window; the visibility test avoids closing it
    // twice.
    if (flCadastroUsuario && isVisible())
        close();
}

void TfrmCadPessoaFisica::dbgDblClick()
{
    // In user registration a double click on a row confirms that person, as the OK button does.
    if (flCadastroUsuario && Secundaria) {
        btnOKClick();
        return;
    }
    TfrmCad_SP::dbgDblClick();
}

void TfrmCadPessoaFisica::EdtCdCPFExit()
{
    const QString cpf = util::RetornaNumeros(EdtCdCPF->text());
    // An empty CPF passes here; whether one is required is decided on saving, by ValidaGravacao.
    if (cpf.isEmpty())
        return;
    if (!util::ValidaCPF(cpf)) {
        Local->MSG_OK(TPessoaFisica::MsgCPFInvalido);
        // An invalid number is removed at once, so it does not remain in the box after the
        // message.
        EdtCdCPF->clear();
        return;
    }
    // A duplicate only brings a warning: the number stays in the box and the user may go on.
    const QString aviso = TPessoaFisica::AvisoCPFDuplicado(cpf);
    if (!aviso.isEmpty())
        Local->MSG_OK(aviso);
}

void TfrmCadPessoaFisica::btnUltimoDesejoClick()
{
    // exec() runs its own event loop, during which the dialog could be destroyed. The QPointer
    // then becomes null, so the test below fails and the delete does nothing.
    QPointer<TfrmUltimoDesejo> frm = new TfrmUltimoDesejo(this);
    const bool incluindo = GetOp() == TOperacao::i;
    // A person being included has no key yet, so the dialog receives 0.
    frm->idPessoa = incluindo ? 0 : ChaveID;
    frm->lblNmPessoa->setText(EdtNmPessoa->text());
    // Reopening the dialog during the same inclusion shows the wishes already typed.
    if (incluindo && !DesejosPendentes.isEmpty())
        frm->Dados.Desejos = DesejosPendentes;
    const int r = frm->exec();
    // The wishes are kept only after a confirmed dialog (result 1) and only while including, where
    // they wait for SetInsert. Cancelling leaves the earlier ones in place.
    if (frm && r == 1 && incluindo)
        DesejosPendentes = frm->Dados.Desejos;
    delete frm;
}

void TfrmCadPessoaFisica::AposExecutarGravacao()
{
    DesejosPendentes.clear();   // written with the new person
    // tbtGravaClick reads this as soon as the base class returns, to decide whether the window may
    // close.
    m_gravou = true;
}
