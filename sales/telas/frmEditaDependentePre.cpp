/*
 * Edits one dependant of a sale that is still a pre-contract, in three pages: personal data,
 * individual plans and adhesions. FormShow fills the combos and, when idDependenteVenda is above
 * zero, loads the stored row; Dados gathers the widgets into a DadosDependente, which
 * btnSalvarClick validates and writes through TDependentesVenda. The plan and adhesion pages hang
 * on idDependenteVenda, so they stay hidden until the dependant has been stored. Their buttons
 * write at once, without waiting for "Gravar", and then reload the page from the database.
 * idVenda, idDependenteVenda and flags have to be in place before the form is shown.
 */
#include "sales/telas/frmEditaDependentePre.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/DbError.h"
#include "core/db/MotivoDoErro.h"
#include "core/db/Query.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/Listas.h"
#include "core/util/FormatosBR.h"
#include "core/util/Validadores.h"

using namespace venda;

namespace {
// Gives an empty text for an invalid date, which is how a missing date shows up here. Day and
// month are zero padded so that they fill the mask of medtNascDepende: 5 March 2010 becomes
// 05/03/2010.
QString dataDependente(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
} // namespace

// Builds the widgets and connects them, without reading the database. The combos stay empty until
// FormShow, and the two lists until their page is opened.
TfrmEditaDependentePre::TfrmEditaDependentePre(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditaDependentePre"));
    setWindowTitle(QStringLiteral("Dependente Pré-Contrato"));
    auto *l = new QVBoxLayout(this);
    pgc = new QTabWidget(this);
    l->addWidget(pgc);

    tsDados = new QWidget(pgc);
    auto *f = new QFormLayout(tsDados);
    // The object name is more than a label: btnSalvarClick looks up the field to focus by the name
    // that the validation returns, so renaming a widget here breaks that lookup without a compile
    // error.
    auto texto = [this](const char *nome) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    edtNomeDependente = texto("edtNomeDependente");
    medtNascDepende = texto("medtNascDepende");
    // Each 9 demands a digit and the underscore marks an unfilled position. The slashes belong to
    // the text even when nothing was typed, so emptiness has to be tested on the digits.
    medtNascDepende->setInputMask(QStringLiteral("99/99/9999;_"));
    edtRG = texto("edtRG");
    edtCPFDepende = texto("edtCPFDepende");
    medtFoneSMS = texto("medtFoneSMS");
    edtEmail = texto("edtEmail");
    cbbParentesco = new QComboBox(this);
    cbbParentesco->setObjectName(QStringLiteral("cbbParentesco"));
    cbbGenero = new QComboBox(this);
    cbbGenero->setObjectName(QStringLiteral("cbbGenero"));
    chbFlSegurado = new QCheckBox(QStringLiteral("SEGURADO"), this);
    chbFlSegurado->setObjectName(QStringLiteral("chbFlSegurado"));
    LblIdade = new QLabel(this);
    LblIdade->setObjectName(QStringLiteral("LblIdade"));
    btnSalvar = new QPushButton(QStringLiteral("Gravar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    f->addRow(QStringLiteral("Nome"), edtNomeDependente);
    f->addRow(QStringLiteral("Nascimento"), medtNascDepende);
    f->addRow(QStringLiteral("Idade"), LblIdade);
    f->addRow(QStringLiteral("Parentesco"), cbbParentesco);
    f->addRow(QStringLiteral("Gênero"), cbbGenero);
    f->addRow(QStringLiteral("RG"), edtRG);
    f->addRow(QStringLiteral("CPF"), edtCPFDepende);
    f->addRow(QStringLiteral("Fone SMS"), medtFoneSMS);
    f->addRow(QStringLiteral("E-mail"), edtEmail);
    f->addRow(QString(), chbFlSegurado);
    f->addRow(QString(), btnSalvar);
    pgc->addTab(tsDados, QStringLiteral("Dependente"));

    tsPlano = new QWidget(pgc);
    auto *lp = new QVBoxLayout(tsPlano);
    cbbPlanoIndividual = new QComboBox(tsPlano);
    cbbPlanoIndividual->setObjectName(QStringLiteral("cbbPlanoIndividual"));
    btnAddPlano = new QPushButton(QStringLiteral("Adicionar"), tsPlano);
    btnAddPlano->setObjectName(QStringLiteral("btnAddPlano"));
    btnRemoverPlano = new QPushButton(QStringLiteral("Remover"), tsPlano);
    btnRemoverPlano->setObjectName(QStringLiteral("btnRemoverPlano"));
    lsvPlanoIndividual = ui::ListaSomenteLeitura(tsPlano, "lsvPlanoIndividual",
                                                 {QStringLiteral("Plano"), QStringLiteral("Seguro"), QStringLiteral("TeleMedicina")});
    auto *bp = new QHBoxLayout;
    bp->addWidget(cbbPlanoIndividual, 1);
    bp->addWidget(btnAddPlano);
    bp->addWidget(btnRemoverPlano);
    lp->addLayout(bp);
    lp->addWidget(lsvPlanoIndividual);
    pgc->addTab(tsPlano, QStringLiteral("Planos Individuais"));

    tsAdesoes = new QWidget(pgc);
    auto *la = new QVBoxLayout(tsAdesoes);
    cbbServicoAdesao = new QComboBox(tsAdesoes);
    cbbServicoAdesao->setObjectName(QStringLiteral("cbbServicoAdesao"));
    BitBtn2 = new QPushButton(QStringLiteral("Adicionar"), tsAdesoes);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    btnRemoverAdesao = new QPushButton(QStringLiteral("Remover"), tsAdesoes);
    btnRemoverAdesao->setObjectName(QStringLiteral("btnRemoverAdesao"));
    lvAdesoes = ui::ListaSomenteLeitura(tsAdesoes, "lvAdesoes",
                                        {QStringLiteral("Serviço"), QStringLiteral("Adesão"), QStringLiteral("Carência")});
    auto *ba = new QHBoxLayout;
    ba->addWidget(cbbServicoAdesao, 1);
    ba->addWidget(BitBtn2);
    ba->addWidget(btnRemoverAdesao);
    la->addLayout(ba);
    la->addWidget(lvAdesoes);
    pgc->addTab(tsAdesoes, QStringLiteral("Adesões"));

    // The connections come after the widgets are filled in and the tabs added. Adding the first
    // tab changes the current page, and with the handler already connected that change would reach
    // it during construction.
    connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    connect(medtNascDepende, &QLineEdit::editingFinished, this, [this] { medtNascDependeExit(); });
    // activated fires only when the user picks an entry, not when code positions the combo.
    // FormShow can therefore select the stored kinship without the insured rule overwriting the
    // stored flSegurado.
    connect(cbbParentesco, qOverload<int>(&QComboBox::activated), this, [this] { cbbParentescoClick(); });
    // The result of edtCPFDependeExit is dropped here; it serves callers that invoke the check
    // directly.
    connect(edtCPFDepende, &QLineEdit::editingFinished, this, [this] { edtCPFDependeExit(); });
    connect(btnAddPlano, &QPushButton::clicked, this, [this] { btnAddPlanoClick(); });
    connect(btnRemoverPlano, &QPushButton::clicked, this, [this] { btnRemoverPlanoClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(btnRemoverAdesao, &QPushButton::clicked, this, [this] { btnRemoverAdesaoClick(); });
    // Both pages are read again each time they become current, so a plan or adhesion changed
    // elsewhere shows up on the next visit.
    connect(pgc, &QTabWidget::currentChanged, this, [this] {
        if (pgc->currentWidget() == tsPlano)
            tsPlanoShow();
        else if (pgc->currentWidget() == tsAdesoes)
            tsAdesoesShow();
    });
}

// Prepares the form for a new dependant or for a stored one. The combos must be filled before any
// stored key is selected, since a key can only be found among loaded entries.
void TfrmEditaDependentePre::FormShow()
{
    // Only active kinships with a description are offered. The heading entry carries key 0, which
    // means that nothing has been chosen.
    ui::MontaCbbNaChave(cbbParentesco, QStringLiteral("select idParentesco, dsParentesco from TbgParentesco"
                                                      " where trim(dsParentesco) <> '' and not flDesativado order by dsParentesco"),
                        QStringLiteral("idParentesco"), QStringLiteral("dsParentesco"), QStringLiteral(" -- SELECIONE --"), 0);
    ui::MontaCbbNaChave(cbbGenero, QStringLiteral("select idGenero, dsGenero from TbgGenero order by dsGenero"),
                        QStringLiteral("idGenero"), QStringLiteral("dsGenero"), QString(), 1);
    // Plans and adhesions are stored against idDependenteVenda, so a dependant without a key has
    // nothing to attach them to. btnSalvarClick shows both tabs after the first insert.
    const bool existe = idDependenteVenda > 0;
    pgc->setTabVisible(pgc->indexOf(tsPlano), existe);
    pgc->setTabVisible(pgc->indexOf(tsAdesoes), existe);
    // The insured box starts locked. It opens only when the stored row has it ticked or when
    // VerificaSegurado finds that the rule applies.
    chbFlSegurado->setEnabled(false);
    if (!existe)
        return;
    auto q = db::NovaQuery(QStringLiteral("select * from comDependenteVenda where idDependenteVenda = :d"), nullptr,
                           {{QStringLiteral("d"), idDependenteVenda}});
    if (q->eof())
        return;
    edtNomeDependente->setText(q->fieldByName(QStringLiteral("nmDependente")).asString());
    ui::PosicionaCbb(cbbParentesco, q->fieldByName(QStringLiteral("idParentesco")).asInteger());
    // When the stored kinship leaves the combo with no choice (key 0), entry 1 is selected
    // instead. This can happen with a kinship that was since deactivated, because the query above
    // leaves it out.
    if (ui::CbbChaveEscolhida(cbbParentesco) == 0)
        ui::PosicionaCbb(cbbParentesco, 1);
    edtRG->setText(q->fieldByName(QStringLiteral("cdRG")).asString());
    edtCPFDepende->setText(q->fieldByName(QStringLiteral("cdCPF")).asString());
    chbFlSegurado->setChecked(q->fieldByName(QStringLiteral("flSegurado")).asBoolean());
    chbFlSegurado->setEnabled(q->fieldByName(QStringLiteral("flSegurado")).asBoolean());
    medtFoneSMS->setText(q->fieldByName(QStringLiteral("cdFoneSMS")).asString());
    edtEmail->setText(q->fieldByName(QStringLiteral("dsEmail")).asString());
    ui::PosicionaCbb(cbbGenero, q->fieldByName(QStringLiteral("idGenero")).asInteger());
    medtNascDepende->setText(dataDependente(q->fieldByName(QStringLiteral("dtNascimento")).asDate()));
    // Age is counted up to the server's date, so a wrong clock on the workstation does not change
    // it.
    LblIdade->setText(QString::number(IdadeEm(q->fieldByName(QStringLiteral("dtNascimento")).asDate(), Local->DataServidor().date())));
}

// Copies the screen as it stands, without validating: RG, CPF, phone and e-mail go as typed,
// punctuation included. Only the birth date is converted, by lerData, and the combos give their
// keys, with 0 for no kinship chosen.
DadosDependente TfrmEditaDependentePre::Dados() const
{
    DadosDependente d;
    d.nmDependente = edtNomeDependente->text();
    d.dtNascimento = formatos::lerData(medtNascDepende->text());
    d.idParentesco = ui::CbbChaveEscolhida(cbbParentesco);
    d.idGenero = ui::CbbChaveEscolhida(cbbGenero);
    d.cdRG = edtRG->text();
    d.cdCPF = edtCPFDepende->text();
    d.cdFoneSMS = medtFoneSMS->text();
    d.dsEmail = edtEmail->text();
    d.flSegurado = chbFlSegurado->isChecked();
    return d;
}

// Reapplies the insured rule from the sale's single service, the kinship, the birth date and the
// sale date; today's date plays no part, unlike in LblIdade. When the rule holds, the box is
// ticked and the user may untick it; otherwise it is cleared and locked. Each call overrides a
// manual choice: untick the box, then pick another qualifying kinship, and it is ticked again.
void TfrmEditaDependentePre::VerificaSegurado()
{
    const VendaMembros v = LeVendaMembros(idVenda);
    const bool aplica = SeguradoPorRegra(v.idServicoUnico, ui::CbbChaveEscolhida(cbbParentesco),
                                         formatos::lerData(medtNascDepende->text()), v.dtVenda);
    chbFlSegurado->setChecked(aplica);
    chbFlSegurado->setEnabled(aplica);
}

void TfrmEditaDependentePre::medtNascDependeExit()
{
    // A date without digits counts as not informed rather than wrong, so no message appears, but
    // the insured rule still has to be evaluated again without it.
    if (util::RetornaNumeros(medtNascDepende->text()).isEmpty()) {
        VerificaSegurado();
        return;
    }
    const QDate d = formatos::lerData(medtNascDepende->text());
    // A date such as 31/02/2010 stops here, leaving the age and the insured box as they were.
    if (!d.isValid()) {
        Local->MSG_OK(QStringLiteral("A Data de Nascimento está errada!"), true);
        return;
    }
    LblIdade->setText(QString::number(IdadeEm(d, Local->DataServidor().date())));
    VerificaSegurado();
}

void TfrmEditaDependentePre::cbbParentescoClick() { VerificaSegurado(); }

// An empty CPF is accepted. Punctuation is stripped before the check, so 000.000.000-00 and the
// bare digits are judged alike; an invalid number returns the focus to the field and gives false.
bool TfrmEditaDependentePre::edtCPFDependeExit()
{
    const QString cpf = util::RetornaNumeros(edtCPFDepende->text());
    if (!cpf.isEmpty() && !util::ValidaCPF(cpf)) {
        Local->MSG_OK(QStringLiteral("ATENÇÃO! O número do CPF é inválido!"));
        edtCPFDepende->setFocus();
        return false;
    }
    return true;
}

// Locks the whole data page after a successful save, the button included, so the same form cannot
// save twice. The plan and adhesion pages stay usable.
void TfrmEditaDependentePre::DesabilitaDados()
{
    for (QWidget *w : {static_cast<QWidget *>(edtNomeDependente), static_cast<QWidget *>(medtNascDepende),
                       static_cast<QWidget *>(edtRG), static_cast<QWidget *>(edtCPFDepende), static_cast<QWidget *>(medtFoneSMS),
                       static_cast<QWidget *>(edtEmail), static_cast<QWidget *>(cbbParentesco), static_cast<QWidget *>(cbbGenero),
                       static_cast<QWidget *>(chbFlSegurado), static_cast<QWidget *>(btnSalvar)})
        w->setEnabled(false);
}

// Validates, then inserts or updates according to idDependenteVenda. A refusal or an exception
// returns before DesabilitaDados, so the fields stay open for correction and another attempt.
void TfrmEditaDependentePre::btnSalvarClick()
{
    const DadosDependente d = Dados();
    TDependentesVenda dep(*Local);
    // Decided before the insert, because Insere's result overwrites idDependenteVenda.
    const bool inclusao = idDependenteVenda == 0;
    // Lets Valida put yes/no questions to the user without depending on the dialog; any answer
    // other than mrYes counts as no.
    const auto confirma = [](const QString &pergunta) { return Local->MSG_SIM_NAO(pergunta) == mrYes; };
    // The sale is read again for the validation, so it is checked against its current data. A
    // returned failure stops the save even when its message is empty, in which case no box is
    // shown.
    if (const auto f = dep.Valida(LeVendaMembros(idVenda), d, inclusao, confirma)) {
        if (!f->mensagem.isEmpty())
            Local->MSG_OK(f->mensagem, f->erro);
        // A lookup with an empty name may match an arbitrary child, hence the second test on campo
        // before the focus moves.
        if (QWidget *campo = findChild<QWidget *>(f->campo); campo && !f->campo.isEmpty())
            campo->setFocus();
        return;
    }
    if (inclusao) {
        bool adicional = false;
        try {
            // If Insere throws, the assignment does not take place and idDependenteVenda stays 0,
            // so the next attempt is again an insert. On success the new key is what the two other
            // pages work with.
            idDependenteVenda = dep.Insere(idVenda, d, flags, &adicional);
        } catch (const std::exception &e) {
            Local->MSG_OK(QStringLiteral("Erro Ao Salvar") + QStringLiteral("\n") + db::MotivoDoErro(e), true);
            return;
        }
        if (adicional)
            Local->MSG_OK(QStringLiteral("Atenção! Este dependente é adicional!"));
        Local->MSG_OK(QStringLiteral("Dependente Salvo com Sucesso!"));
        pgc->setTabVisible(pgc->indexOf(tsPlano), true);
        pgc->setTabVisible(pgc->indexOf(tsAdesoes), true);
    } else {
        try {
            dep.Altera(idDependenteVenda, d);
        } catch (const std::exception &e) {
            Local->MSG_OK(QStringLiteral("Erro Ao Alterar") + QStringLiteral("\n") + db::MotivoDoErro(e), true);
            return;
        }
        Local->MSG_OK(QStringLiteral("Dependente Alterado com Sucesso!"));
    }
    DesabilitaDados();
}

// Rebuilds the list of the dependant's plans and the combo of those still available. It also runs
// after each add or remove, so both always reflect the database.
void TfrmEditaDependentePre::tsPlanoShow()
{
    lsvPlanoIndividual->clear();
    auto q = db::NovaQuery(QStringLiteral(
        "select SC.idServicoCliente, S.dsServico, S.flSeguro, S.flAcessoTeleMedicina from comServicoCliente SC"
        "  join cntServico S on S.idServico = SC.idServico where SC.idDependenteVenda = :d order by S.dsServico"),
        nullptr, {{QStringLiteral("d"), idDependenteVenda}});
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(lsvPlanoIndividual);
        it->setText(0, q->fieldByName(QStringLiteral("dsServico")).asString());
        it->setText(1, q->fieldByName(QStringLiteral("flSeguro")).asBoolean() ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
        it->setText(2, q->fieldByName(QStringLiteral("flAcessoTeleMedicina")).asBoolean() ? QStringLiteral("SIM") : QStringLiteral("NÃO"));
        // The row carries the idServicoCliente that btnRemoverPlanoClick deletes by. The combo
        // below uses another key, idServicoVenda, and the two must not be exchanged.
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idServicoCliente")).asInteger());
    }
    // Offers the sale's individually charged services that this dependant does not have yet. If
    // the sale has A and B of that kind and the dependant already has A, only B is listed.
    ui::MontaCbbNaChave(cbbPlanoIndividual, QStringLiteral(
        "select SV.idServicoVenda, S.dsServico from comServicoVenda SV join cntServico S on S.idServico = SV.idServico"
        " where SV.idVenda = :v and S.flCobrancaIndividual and not exists (select 1 from comServicoCliente SC"
        "   where SC.idServico = SV.idServico and SC.idDependenteVenda = :d) order by S.dsServico"),
        QStringLiteral("idServicoVenda"), QStringLiteral("dsServico"), QStringLiteral("--ESCOLHA UM PLANO"), 0,
        {{QStringLiteral("v"), idVenda}, {QStringLiteral("d"), idDependenteVenda}});
}

void TfrmEditaDependentePre::btnAddPlanoClick()
{
    const int idServicoVenda = ui::CbbChaveEscolhida(cbbPlanoIndividual);
    // The heading entry has key 0, so this catches a click made without choosing a plan.
    if (idServicoVenda <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione o Plano Individual que deseja Incluir"));
        return;
    }
    try {
        TDependentesVenda(*Local).AdicionaPlano(idDependenteVenda, idServicoVenda);
        Local->MSG_OK(QStringLiteral("Incluido com Sucesso"));
    } catch (const std::exception &e) {
        Local->MSG_OK(db::MotivoDoErro(e), true);
    }
    // Runs after a failure too, replacing what was on screen with what is actually stored.
    tsPlanoShow();
}

void TfrmEditaDependentePre::btnRemoverPlanoClick()
{
    QTreeWidgetItem *it = lsvPlanoIndividual->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione o Plano Individual que deseja remover"));
        return;
    }
    try {
        // The key comes from column 0, where tsPlanoShow put it, whichever column was clicked.
        TDependentesVenda(*Local).RemovePlano(it->data(0, Qt::UserRole).toInt());
    } catch (const std::exception &e) {
        Local->MSG_OK(db::MotivoDoErro(e), true);
    }
    tsPlanoShow();
}

// The adhesion counterpart of tsPlanoShow: dates come out blank when absent, and each row keeps
// its idRegistro for removal.
void TfrmEditaDependentePre::tsAdesoesShow()
{
    lvAdesoes->clear();
    auto q = db::NovaQuery(QStringLiteral(
        "select A.idRegistro, S.dsServico, A.dtAdesao, A.dtCarencia from comAdesoesServicoCliente A"
        "  join comServicoVenda SV on SV.idServicoVenda = A.idServicoVenda join cntServico S on S.idServico = SV.idServico"
        " where A.idDependenteVenda = :d order by S.flUnico, A.idRegistro"), nullptr, {{QStringLiteral("d"), idDependenteVenda}});
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(lvAdesoes);
        it->setText(0, q->fieldByName(QStringLiteral("dsServico")).asString());
        it->setText(1, dataDependente(q->fieldByName(QStringLiteral("dtAdesao")).asDate()));
        it->setText(2, dataDependente(q->fieldByName(QStringLiteral("dtCarencia")).asDate()));
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idRegistro")).asInteger());
    }
    // Here every service of the sale qualifies, individually charged or not, as long as this
    // dependant has no adhesion to that idServicoVenda. The test is on the sale's service line,
    // not on idServico as in the plan combo.
    ui::MontaCbbNaChave(cbbServicoAdesao, QStringLiteral(
        "select SV.idServicoVenda, S.dsServico from comServicoVenda SV join cntServico S on S.idServico = SV.idServico"
        " where SV.idVenda = :v and not exists (select 1 from comAdesoesServicoCliente A"
        "   where A.idServicoVenda = SV.idServicoVenda and A.idDependenteVenda = :d) order by S.dsServico"),
        QStringLiteral("idServicoVenda"), QStringLiteral("dsServico"), QStringLiteral("--ESCOLHA O SERVIÇO"), 0,
        {{QStringLiteral("v"), idVenda}, {QStringLiteral("d"), idDependenteVenda}});
}

void TfrmEditaDependentePre::BitBtn2Click()
{
    const int idServicoVenda = ui::CbbChaveEscolhida(cbbServicoAdesao);
    if (idServicoVenda <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione o Plano que deseja Incluir a Adesão"));
        return;
    }
    try {
        // Takes the form's flags, as the insert of the dependant does; adding a plan does not need
        // them.
        TDependentesVenda(*Local).AdicionaAdesao(idDependenteVenda, idServicoVenda, flags);
        Local->MSG_OK(QStringLiteral("Salvo com Sucesso!"), true);
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("Erro ao Incluir") + QStringLiteral("\n") + db::MotivoDoErro(e), true);
    }
    tsAdesoesShow();
}

// Needs a selected row, whose idRegistro identifies the adhesion. The page is reloaded whether or
// not the removal worked, which also puts the removed service back in the combo.
void TfrmEditaDependentePre::btnRemoverAdesaoClick()
{
    QTreeWidgetItem *it = lvAdesoes->currentItem();
    if (!it) {
        Local->MSG_OK(QStringLiteral("Selecione a Adesão que deseja remover"));
        return;
    }
    try {
        TDependentesVenda(*Local).RemoveAdesao(it->data(0, Qt::UserRole).toInt());
    } catch (const std::exception &e) {
        Local->MSG_OK(QStringLiteral("Erro ao remover") + QStringLiteral("\n") + db::MotivoDoErro(e), true);
    }
    tsAdesoesShow();
}
