/*
 * Collects the data of one dependant, with an extra group for insurance coverage when flCobertura
 * is set. FormShow reads the mode flags and preselected keys, so they must be in place before the
 * form is shown; it then fills the combos, whose entries carry keys, with 0 as the "none" entry at
 * the top. btnOKClick gathers the raw input for VerificaDependenteCPD and closes as accepted only
 * when no problem comes back. Valores reads the widgets again and converts them for the caller, so
 * the form must still exist at that point.
 */
#include "backoffice/telas/frmIncluirDependenteCPD.h"

#include "backoffice/telas/frmEscolherPessoasContrato.h"
#include "core/DM.h"
#include "core/Local.h"
#include "core/Seletor.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/ui/FloatEdt.h"
#include "core/ui/Listas.h"
#include "core/ui/PecasDialogo.h"
#include "core/util/Validadores.h"
#include "registries/tabelas/frmCadParentesco.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

using namespace backoffice;

namespace {

// The object name matters beyond styling: btnOKClick finds the field to focus by that name. With
// no mask given, the field takes free text.
QLineEdit *edicaoDep(QWidget *pai, const char *nome, const QString &mascara = QString())
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (!mascara.isEmpty())
        e->setInputMask(mascara);
    return e;
}

QComboBox *comboDep(QWidget *pai, const char *nome)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setEditable(false);
    return c;
}

QString dataTextoDep(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// The chosen entry's key, -1 included (the external insured person); 0 for the first entry or none.
int chaveResponsavelDep(const QComboBox *c)
{
    return c->currentIndex() > 0 ? c->currentData().toInt() : 0;
}

} // namespace

TfrmIncluirDependenteCPD::TfrmIncluirDependenteCPD(QWidget *parent) : TfrmSimples(parent)
{
    QVBoxLayout *v = IniciaDialogo(QStringLiteral("frmIncluirDependenteCPD"), QStringLiteral("Cadastro de Novo Dependente"),
                                   QSize(560, 480));
    auto *f = new QFormLayout;
    v->addLayout(f);

    edtNomeDependente = edicaoDep(this, "edtNomeDependente");
    btnLimparDados = edtNomeDependente->addAction(style()->standardIcon(QStyle::SP_DialogResetButton), QLineEdit::LeadingPosition);
    btnLimparDados->setObjectName(QStringLiteral("btnLimparDados"));
    btnLimparDados->setToolTip(QStringLiteral("Clique Aqui para Limpar os Dados"));
    btnEscolherPessoa = edtNomeDependente->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    btnEscolherPessoa->setObjectName(QStringLiteral("btnEscolherPessoa"));
    // Stays hidden until FormShow, which shows it only in coverage mode.
    btnEscolherPessoa->setVisible(false);
    f->addRow(QStringLiteral("Nome"), edtNomeDependente);

    cmbParentesco = comboDep(this, "cmbParentesco");
    btnParentescos = new QPushButton(QStringLiteral("..."), this);
    btnParentescos->setObjectName(QStringLiteral("btnParentescos"));
    btnParentescos->setMaximumWidth(30);
    auto *lp = new QHBoxLayout;
    lp->addWidget(cmbParentesco, 1);
    lp->addWidget(btnParentescos);
    f->addRow(QStringLiteral("Parentesco"), lp);

    edtRGDepende = edicaoDep(this, "edtRGDepende");
    edtRGDepende->setMaxLength(20);
    f->addRow(QStringLiteral("RG"), edtRGDepende);
    // With an input mask, text() keeps the separators even when no digit was typed: an empty field
    // here reads "..-", not "". Testing such a field for emptiness therefore doesn't work
    // directly, and Valores passes the CPF and the SMS number through RetornaNumeros.
    edtCPFDepende = edicaoDep(this, "edtCPFDepende", QStringLiteral("999.999.999-99"));
    f->addRow(QStringLiteral("CPF"), edtCPFDepende);
    edtNascDepende = edicaoDep(this, "edtNascDepende", QStringLiteral("99/99/9999"));
    f->addRow(QStringLiteral("Nascimento"), edtNascDepende);
    edtFalecimento = edicaoDep(this, "edtFalecimento", QStringLiteral("99/99/9999"));
    f->addRow(QStringLiteral("Falecimento"), edtFalecimento);
    edtAdesao = edicaoDep(this, "edtAdesao", QStringLiteral("99/99/9999"));
    f->addRow(QStringLiteral("Adesão"), edtAdesao);
    edtCdTelefones = edicaoDep(this, "edtCdTelefones");
    edtCdTelefones->setMaxLength(100);
    f->addRow(QStringLiteral("Telefones"), edtCdTelefones);
    edtCdTelefoneSMS = edicaoDep(this, "edtCdTelefoneSMS", QStringLiteral("(99) 99999-9999"));
    f->addRow(QStringLiteral("Telefone SMS"), edtCdTelefoneSMS);
    chkAdicional = new QCheckBox(QStringLiteral("Dependente Adicional"), this);
    chkAdicional->setObjectName(QStringLiteral("chkAdicional"));
    f->addRow(chkAdicional);
    lblDependeteSuperior = new QLabel(QStringLiteral("Dependente Superior"), this);
    lblDependeteSuperior->setObjectName(QStringLiteral("lblDependeteSuperior"));
    cbbDependenteSuperior = comboDep(this, "cbbDependenteSuperior");
    f->addRow(lblDependeteSuperior, cbbDependenteSuperior);

    gbCobertura = new QGroupBox(QStringLiteral("Campos Relacionado a Cobertura do Beneficiário"), this);
    gbCobertura->setObjectName(QStringLiteral("gbCobertura"));
    auto *g = new QFormLayout(gbCobertura);
    cmbCobertura = comboDep(gbCobertura, "cmbCobertura");
    g->addRow(QStringLiteral("Cobertura"), cmbCobertura);
    edtPorcentagem = new TFloatEdt(gbCobertura);
    edtPorcentagem->setObjectName(QStringLiteral("edtPorcentagem"));
    g->addRow(QStringLiteral("Porcentagem"), edtPorcentagem);
    cbbBeneficiarioResponsavel = comboDep(gbCobertura, "cbbBeneficiarioResponsavel");
    g->addRow(QStringLiteral("Segurado"), cbbBeneficiarioResponsavel);
    chkSomenteCobertura = new QCheckBox(QStringLiteral("Dependente Será Somente para Cobertura"), gbCobertura);
    chkSomenteCobertura->setObjectName(QStringLiteral("chkSomenteCobertura"));
    g->addRow(chkSomenteCobertura);
    v->addWidget(gbCobertura);
    Label4 = new QLabel(QStringLiteral("Obs.: Somente Irá Aparecer a Cobertura para o Plano Selecionado Ou do Contrato"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    v->addWidget(Label4);

    v->addLayout(LinhaDeFecho(
        this, {{QStringLiteral("btnOK"), QStringLiteral("Ok"), 0, &btnOK, [this] { btnOKClick(); }},
               {QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), 0, &btnCancelar, [this] { Fecha(QDialog::Rejected); }}}));

    // Qt emits this signal only when the index really changes. Code that needs the percentage
    // brought in line regardless, such as MontaCobertura and the clear button, calls
    // cmbCoberturaChange itself as well.
    connect(cmbCobertura, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cmbCoberturaChange(); });
    connect(btnLimparDados, &QAction::triggered, this, [this] { edtNomeDependenteLeftButtonClick(); });
    connect(btnEscolherPessoa, &QAction::triggered, this, [this] { edtNomeDependenteRightButtonClick(); });
    connect(btnParentescos, &QPushButton::clicked, this, [this] { btnParentescosClick(); });
    // textEdited fires for the user's typing but not for setText, so typing turns the name black,
    // while PreenchePessoa has to set the colour on its own.
    connect(edtNomeDependente, &QLineEdit::textEdited, this, [this] {
        QPalette p = edtNomeDependente->palette();
        p.setColor(QPalette::Text, Qt::black);
        edtNomeDependente->setPalette(p);
    });
}

// Takes the day from Local->DataServidor() and not from the workstation's clock; both the default
// joining date and the validation use it.
QDate TfrmIncluirDependenteCPD::hoje() const
{
    return Local->DataServidor().date();
}

// Shows one of two layouts: coverage mode brings the coverage group and the person picker, and the
// other mode brings the "additional dependant" box. flPessoaFisica separately decides whether a
// superior dependant can be chosen. The combos are filled here and not in the constructor because
// their queries and preselections depend on fields set after construction.
void TfrmIncluirDependenteCPD::FormShow()
{
    TfrmSimples::FormShow();
    gbCobertura->setVisible(flCobertura);
    Label4->setVisible(flCobertura);
    chkAdicional->setVisible(!flCobertura);
    btnEscolherPessoa->setVisible(flCobertura);
    if (flCobertura) {
        MontaCobertura();
        MontaBeneficiarioResponsavel();
    }
    if (flPessoaFisica) {
        lblDependeteSuperior->setVisible(false);
        cbbDependenteSuperior->setVisible(false);
        cbbDependenteSuperior->clear();
        cbbDependenteSuperior->addItem(QStringLiteral("-- SEM DEPENDENTE SUPERIOR --"), 0);
        // Adding an entry to an empty combo makes Qt select it, so the choice is taken away again
        // explicitly. Valores answers 0 for the superior dependant in this mode whatever the combo
        // holds.
        cbbDependenteSuperior->setCurrentIndex(-1);
    } else {
        lblDependeteSuperior->setVisible(true);
        cbbDependenteSuperior->setVisible(true);
        MontaDependenteSuperior();
    }
    MontaParentesco();
}

// A preselected key that is not listed leaves the combo without a choice.
static void posiciona(QComboBox *c, int chave)
{
    // Zero means there is nothing to preselect and leaves the combo as it was filled; -1 is let
    // through because it is the key of the external insured person.
    if (chave > 0 || chave == -1)
        c->setCurrentIndex(ui::CbbIndiceDoObjeto(c, chave));
}

// Only relationships not deactivated are listed. A dependant whose stored relationship was
// deactivated later therefore opens with no choice instead of falling back to "-- Não Definido
// --". btnParentescosClick calls this again to pick up new entries.
void TfrmIncluirDependenteCPD::MontaParentesco()
{
    ui::MontaCbbNaChave(cmbParentesco,
                        QStringLiteral("select idParentesco, dsParentesco from TbgParentesco where not flDesativado"
                                       " order by dsParentesco"),
                        QStringLiteral("idParentesco"), QStringLiteral("dsParentesco"), QStringLiteral("-- Não Definido --"), 0);
    posiciona(cmbParentesco, idParentesco);
}

// Offers the contract's dependants whose relationship has flPermiteDependenteSuperior. The key of
// each entry is the person's idPessoa, not a key of the cntDependente row, and
// idDependenteSuperior must be given in the same terms.
void TfrmIncluirDependenteCPD::MontaDependenteSuperior()
{
    ui::MontaCbbNaChave(cbbDependenteSuperior,
                        QStringLiteral("select P.idPessoa, P.nmPessoa from cntDependente D"
                                       "  join tbgPessoa P on P.idPessoa = D.idPessoa"
                                       "  join tbgParentesco PA on PA.idParentesco = D.idParentesco"
                                       " where PA.flPermiteDependenteSuperior and D.idContrato = :c order by P.nmPessoa"),
                        QStringLiteral("idPessoa"), QStringLiteral("nmPessoa"), QStringLiteral("-- SEM DEPENDENTE SUPERIOR --"), 0,
                        {{QStringLiteral("c"), idContrato}});
    posiciona(cbbDependenteSuperior, idDependenteSuperior);
}

// Gathers coverages from two sources: the services already on the contract, and the service in
// idServico, which need not be on the contract yet. The contract is matched by idContrato, or by
// its number only when idContrato is 0: with idContrato 0 and cdContrato " 123 ", the text '123'
// is compared; with idContrato 50 the number is ignored. A coverage found through both sources is
// listed once.
void TfrmIncluirDependenteCPD::MontaCobertura()
{
    auto q = db::NovaQuery(QStringLiteral("select C.idCobertura, C.nmCobertura, C.qtdBeneficiario from cntCobertura C"
                                          " where C.idCobertura in (select SS.idCobertura from cntServicoCobertura SS"
                                          "   join cntServicoContrato SC on SC.idServico = SS.idServico"
                                          "   join cntContrato CA on CA.idContrato = SC.idContrato"
                                          "  where CA.idContrato = cast(:id as integer)"
                                          "     or (cast(:id as integer) = 0 and CA.cdContrato::text = :cd)"
                                          "  union select SS.idCobertura from cntServicoCobertura SS where SS.idServico = cast(:s as integer))"
                                          " order by C.nmCobertura"),
                           &DM->ADOConnection1,
                           {{QStringLiteral("id"), idContrato}, {QStringLiteral("cd"), cdContrato.trimmed()},
                            {QStringLiteral("s"), idServico}});
    // Holds the number of beneficiaries for each listed coverage, so that changing the combo needs
    // no further query. It is rebuilt together with the combo, as cmbCoberturaChange looks its
    // keys up here.
    m_qtdBeneficiario.clear();
    cmbCobertura->clear();
    cmbCobertura->addItem(QStringLiteral("-- Não Definida --"), 0);
    for (q->first(); !q->eof(); q->next()) {
        const int id = q->fieldByName(QStringLiteral("idCobertura")).asInteger();
        cmbCobertura->addItem(q->fieldByName(QStringLiteral("nmCobertura")).asString().trimmed(), id);
        m_qtdBeneficiario.insert(id, q->fieldByName(QStringLiteral("qtdBeneficiario")).asInteger());
    }
    cmbCobertura->setCurrentIndex(0);
    if (idCobertura > 0) {
        cmbCobertura->setCurrentIndex(ui::CbbIndiceDoObjeto(cmbCobertura, idCobertura));
        // Has to run before the stored percentage is written, since it resets the field to 0 or
        // 100. For a shared coverage stored at 33.33, the field goes to 0 first and then to 33.33;
        // the other way round the stored value would be lost. When vlCobertura yields no number,
        // the default stays.
        cmbCoberturaChange();
        const QString v = DecimalExato(vlCobertura);
        if (!v.isEmpty())
            edtPorcentagem->setText(DecimalNaTela(v));
    } else {
        cmbCoberturaChange();
    }
}

// Fills the list of insured persons. When idPessoasResponsavelBeneficiario names persons, only
// those of them on this contract and without a date of death are offered. Otherwise the list comes
// from services marked flSeguro: the contract's own person where the service is not charged
// individually, and the persons in cntServicoCliente where it is.
void TfrmIncluirDependenteCPD::MontaBeneficiarioResponsavel()
{
    QStringList ids;
    for (const QString &s : idPessoasResponsavelBeneficiario.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // Each piece is parsed as an integer and written out again, and pieces that are not
        // numbers are dropped: "12, x,7" gives 12 and 7. If nothing remains, the list is treated
        // as not given and the second query is used.
        const int id = s.trimmed().toInt(&ok);
        if (ok)
            ids << QString::number(id);
    }
    QString sql;
    QVariantMap p{{QStringLiteral("c"), idContrato}};
    if (!ids.isEmpty()) {
        sql = QStringLiteral("select distinct idPessoa, nmPessoa from vwPessoaContrato"
                             " where idContrato = :c and idPessoa = any(cast(:ids as integer[])) and dtFalecimento is null"
                             " order by nmPessoa");
        // The keys travel as one parameter in PostgreSQL's array notation, such as "{12,7}", which
        // the cast in the query turns into an integer array.
        p.insert(QStringLiteral("ids"), QStringLiteral("{%1}").arg(ids.join(QLatin1Char(','))));
    } else {
        sql = QStringLiteral("select P.idPessoa, P.nmPessoa from cntContrato V"
                             "  join cntServicoContrato SV on SV.idContrato = V.idContrato"
                             "  join cntServico S on S.idServico = SV.idServico"
                             "  join tbgPessoa P on P.idPessoa = V.idPessoa"
                             " where S.flSeguro and not S.flCobrancaIndividual and V.idContrato = :c"
                             " union"
                             " select P.idPessoa, P.nmPessoa from cntServicoCliente SV"
                             "  join cntServico S on S.idServico = SV.idServico"
                             "  join tbgPessoa P on P.idPessoa = SV.idPessoa"
                             " where S.flSeguro and S.flCobrancaIndividual and SV.idContrato = :c"
                             " order by 2");
    }
    ui::MontaCbbNaChave(cbbBeneficiarioResponsavel, sql, QStringLiteral("idPessoa"), QStringLiteral("nmPessoa"),
                        QStringLiteral("--ESCOLHA UM RESPONSÁVEL"), 0, p);
    // The external person has no idPessoa, so the entry gets -1 and comes last, outside the name
    // order. It must be added before posiciona runs, or an idSegurado of -1 would not be found.
    if (!nmPessoaExterna.trimmed().isEmpty())
        cbbBeneficiarioResponsavel->addItem(nmPessoaExterna.trimmed(), -1);
    posiciona(cbbBeneficiarioResponsavel, idSegurado);
}

// Keeps the percentage in line with the coverage. With no coverage it is 0 and locked. A coverage
// for exactly one beneficiary fixes it at 100 and locks it; with any other count, say 3, it goes
// back to 0 and is open for typing. Each call overwrites what was typed before.
void TfrmIncluirDependenteCPD::cmbCoberturaChange()
{
    const int id = ui::CbbChaveEscolhida(cmbCobertura);
    if (id <= 0) {
        edtPorcentagem->setEnabled(false);
        edtPorcentagem->setValor(0);
        return;
    }
    const bool unico = m_qtdBeneficiario.value(id) == 1;
    edtPorcentagem->setEnabled(!unico);
    edtPorcentagem->setValor(unico ? 100 : 0);
}

// Returns the form to a blank entry: the joining date becomes today instead of empty, and the
// combos go to their first entry, not back to the keys preselected at opening.
void TfrmIncluirDependenteCPD::edtNomeDependenteLeftButtonClick()
{
    for (QLineEdit *e : {edtNomeDependente, edtNascDepende, edtCPFDepende, edtRGDepende, edtFalecimento, edtCdTelefones,
                         edtCdTelefoneSMS})
        e->clear();
    edtAdesao->setText(hoje().toString(QStringLiteral("dd/MM/yyyy")));
    chkAdicional->setChecked(false);
    // In flPessoaFisica mode the combo is hidden and purposely has no choice, so it is left alone.
    if (cbbDependenteSuperior->count() > 0 && !flPessoaFisica)
        cbbDependenteSuperior->setCurrentIndex(0);
    if (cmbParentesco->count() > 0)
        cmbParentesco->setCurrentIndex(0);
    if (flCobertura) {
        if (cbbBeneficiarioResponsavel->count() > 0)
            cbbBeneficiarioResponsavel->setCurrentIndex(0);
        edtPorcentagem->setValor(0);
        chkSomenteCobertura->setChecked(false);
        if (cmbCobertura->count() > 0)
            cmbCobertura->setCurrentIndex(0);
        // If the combo already stood at its first entry no signal comes, so the percentage field
        // is locked by this direct call.
        cmbCoberturaChange();
    }
}

// Copies a picked person into the fields. A person with a date of death is refused before anything
// is touched, so the form keeps its earlier contents. The joining date and the coverage fields are
// not changed.
void TfrmIncluirDependenteCPD::PreenchePessoa(const QVariantMap &pessoa)
{
    // Column names are compared without regard to case, so the map may come with either the
    // query's lower-case names or the mixed-case ones. A missing column gives an invalid QVariant,
    // which reads as empty text or 0 and is treated below like a null.
    auto valor = [&pessoa](const char *campo) {
        for (auto it = pessoa.cbegin(); it != pessoa.cend(); ++it)
            if (it.key().compare(QLatin1String(campo), Qt::CaseInsensitive) == 0)
                return it.value();
        return QVariant();
    };
    if (!valor("dtFalecimento").isNull() && valor("dtFalecimento").isValid()) {
        Local->MSG_OK(QStringLiteral("Pessoa escolhida é falecida. Não é Possível Defini-la como Beneficária."), true);
        return;
    }
    QPalette p = edtNomeDependente->palette();
    p.setColor(QPalette::Text, Qt::black);
    edtNomeDependente->setPalette(p);
    edtNomeDependente->setText(valor("nmPessoa").toString().trimmed());
    cmbParentesco->setCurrentIndex(ui::RetornaIndexComboBox(cmbParentesco, valor("idParentesco").toInt()));
    edtRGDepende->setText(valor("cdRG").toString().trimmed());
    // The mask puts the separators back by itself: the digits 12345678901 appear as
    // 123.456.789-01. The SMS number relies on the same behaviour.
    edtCPFDepende->setText(util::RetornaNumeros(valor("cdCPF").toString()));
    edtCdTelefones->setText(valor("cdTelefones").toString().trimmed());
    edtCdTelefoneSMS->setText(util::RetornaNumeros(valor("cdFoneSMS").toString()));
    const QDate nasc = valor("dtNascimento").toDate();
    if (nasc.isValid())
        edtNascDepende->setText(dataTextoDep(nasc));
}

// Passing "0" leaves the cemetery contract out, so only the persons of contract cdContrato are
// offered. An empty map means the picker was cancelled, and the form stays as it is.
void TfrmIncluirDependenteCPD::edtNomeDependenteRightButtonClick()
{
    const QVariantMap pessoa = EscolhePessoaContrato(this, cdContrato, QStringLiteral("0"));
    if (!pessoa.isEmpty())
        PreenchePessoa(pessoa);
}

void TfrmIncluirDependenteCPD::btnParentescosClick()
{
    const int id = AbreSeletor(QStringLiteral("TfrmCadParentesco"), this, false, [](QWidget *w) {
        if (auto *p = qobject_cast<TfrmCadParentesco *>(w)) {
            // Matches the combo's own query, which leaves deactivated relationships out; one
            // picked here could otherwise be missing from the reloaded list.
            p->flSomenteAtivos = true;
            if (p->ToolBar1)
                p->ToolBar1->setVisible(false);
        }
    });
    // Without a pick, neither the list nor the current choice is touched.
    if (id <= 0)
        return;
    // The picked relationship may be newer than the list, so the list is reloaded first. The
    // reload selects idParentesco again, which is why the picked key is applied after it.
    MontaParentesco();
    cmbParentesco->setCurrentIndex(ui::CbbIndiceDoObjeto(cmbParentesco, id));
}

// Hands the input over as text, masks included, and leaves judging it to VerificaDependenteCPD.
// The rules of the plan in idServicoUnico are read from the database on each press of OK.
void TfrmIncluirDependenteCPD::btnOKClick()
{
    nnIdade = 0;
    EntradaDependenteCPD e;
    e.flCobertura = flCobertura;
    e.nome = edtNomeDependente->text();
    e.nascimento = edtNascDepende->text();
    e.cpf = edtCPFDepende->text();
    e.falecimento = edtFalecimento->text();
    e.adesao = edtAdesao->text();
    e.sms = edtCdTelefoneSMS->text();
    // The box is hidden in coverage mode but could still be ticked, so the mode is tested as well;
    // Valores does the same.
    e.adicional = !flCobertura && chkAdicional->isChecked();
    e.coberturaEscolhida = ui::CbbChaveEscolhida(cmbCobertura) > 0;
    // Rounded to two decimals by the same calls as in Valores, so the percentage checked here is
    // the one handed to the caller.
    e.porcentagem = DecimalExato(FormataDecimal(edtPorcentagem->Valor(), 2));
    // Compared with 0 and not tested for being positive, because the external person's -1 is a
    // valid choice.
    e.responsavelEscolhido = chaveResponsavelDep(cbbBeneficiarioResponsavel) != 0;
    e.qtDependentesSemData = qtDependentesSemData;
    e.qtdDependestesAcimaIdade = qtdDependestesAcimaIdade;
    std::tie(e.planoExigeDatas, e.planoRegrasAdicional) = PlanosRegraAdicional(&DM->ADOConnection1, idServicoUnico);
    // A filled result is a problem to report, and an empty one lets the form close. The result may
    // name a widget to focus; if no child has that name or the widget is disabled, such as a
    // percentage locked at 100, the focus stays where it is.
    if (const Resultado r = VerificaDependenteCPD(e, hoje(), nnIdade)) {
        Local->MSG_OK(r->mensagem, r->iconeErro);
        if (!r->foco.isEmpty())
            if (QWidget *w = findChild<QWidget *>(r->foco); w && w->isEnabled())
                w->setFocus();
        return;
    }
    Fecha(QDialog::Accepted);
}

// Converts the typed text into the values the caller works with. Outside coverage mode the
// coverage members keep the defaults of ValoresDependente.
ValoresDependente TfrmIncluirDependenteCPD::Valores() const
{
    ValoresDependente v;
    v.nome = edtNomeDependente->text().trimmed();
    v.nascimento = DataDigitada(edtNascDepende->text());
    v.falecimento = DataDigitada(edtFalecimento->text());
    v.adesao = DataDigitada(edtAdesao->text());
    v.rg = edtRGDepende->text().trimmed();
    v.cpf = util::RetornaNumeros(edtCPFDepende->text());
    v.idParentesco = ui::CbbChaveEscolhida(cmbParentesco);
    // The name is taken only with a real key; otherwise the text of the first entry, "-- Não
    // Definido --", would pass for a relationship's name. The other combo names follow the same
    // rule.
    v.dsParentesco = v.idParentesco > 0 ? cmbParentesco->currentText().trimmed() : QString();
    v.adicional = !flCobertura && chkAdicional->isChecked();
    v.telefones = edtCdTelefones->text().trimmed();
    v.sms = util::RetornaNumeros(edtCdTelefoneSMS->text());
    v.idDependenteSuperior = flPessoaFisica ? 0 : ui::CbbChaveEscolhida(cbbDependenteSuperior);
    v.nmDependenteSuperior = v.idDependenteSuperior > 0 ? cbbDependenteSuperior->currentText().trimmed() : QString();
    if (flCobertura) {
        v.idCobertura = ui::CbbChaveEscolhida(cmbCobertura);
        v.nmCobertura = v.idCobertura > 0 ? cmbCobertura->currentText().trimmed() : QString();
        v.porcentagem = DecimalExato(FormataDecimal(edtPorcentagem->Valor(), 2));
        v.somenteCobertura = chkSomenteCobertura->isChecked();
        v.idResponsavel = chaveResponsavelDep(cbbBeneficiarioResponsavel);
        // For the external person the key is -1 and the name is the trimmed nmPessoaExterna, so
        // the name is what identifies that person to the caller.
        v.nmResponsavel = v.idResponsavel != 0 ? cbbBeneficiarioResponsavel->currentText().trimmed() : QString();
    }
    return v;
}
