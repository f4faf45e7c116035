/*
 * Registers coordinators, each one pairing a person with an employee. The two are held as keys,
 * idPessoaFisica and idFuncionario, set by SetFields for a loaded row or by the picker buttons;
 * the read-only fields just show what the keys point to. MontaQry writes the SQL for searching or
 * reloading, the Set methods fill the stored procedure parameters, and SetKey takes the new key
 * from the insert. tbtGravaClick stops until both keys are set, then hands over to the base class.
 */
#include "registries/filiais/frmCadCoordenador.h"
#include "core/Seletor.h"
#include "registries/comum/Rotinas.h"
#include "registries/pessoas/frmListaFuncionarioAtivo.h"
#include "core/MetadadosTelas.h"
#include "core/ui/DataGrid.h"
#include "core/Local.h"
#include "core/ui/Listas.h"
#include "core/ui/Tag.h"
#include "core/Telas.h"
#include "core/db/SqlText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

QV_REGISTRA_TELA(TfrmCadCoordenador);

TfrmCadCoordenador::TfrmCadCoordenador(QWidget *parent) : TfrmCad_SP(parent)
{
    AplicaMetadados(this);
    AdicionaColunaGrade(QStringLiteral("nmPessoa"), QStringLiteral("Coordenador"), 300);
    AdicionaColunaGrade(QStringLiteral("dtNascimento"), QStringLiteral("Nascimento"), 100, TDateColumn);
    AdicionaColunaGrade(QStringLiteral("cdCPF"), QStringLiteral("CPF"), 100);
    AdicionaColunaGrade(QStringLiteral("flAtivo"), QStringLiteral("Ativo"), 50, TBooleanColumn);
    DefineTabela(QStringLiteral("TbgCoordenador"), QStringLiteral("idCoordenador"));
    cmbLocalizaPor->addItems({QStringLiteral("Nome"), QStringLiteral("CPF")});
    auto *f = new QFormLayout(tbsDados);
    auto ro = [this] {
        auto *e = new QLineEdit(tbsDados);
        e->setReadOnly(true);
        return e;
    };
    edtNome = ro();
    btnPessoa = new QToolButton(tbsDados);
    btnPessoa->setText(QStringLiteral("..."));
    edtNascimento = ro();
    edtFalecimento = ro();
    edtCPF = ro();
    edtRG = ro();
    edtSexo = ro();
    edtEstadoCivil = ro();
    edtNaturalidade = ro();
    edtTelefones = ro();
    edtReligiao = ro();
    edtProfissao = ro();
    edtFuncionario = ro();
    btnFuncionario = new QToolButton(tbsDados);
    btnFuncionario->setText(QStringLiteral("..."));
    chkAtivo = new QCheckBox(QStringLiteral("Ativo"), tbsDados);
    auto linha = [](QWidget *w, QToolButton *b) {
        auto *h = new QHBoxLayout;
        h->addWidget(w, 1);
        h->addWidget(b);
        return h;
    };
    f->addRow(QStringLiteral("Nome*"), linha(edtNome, btnPessoa));
    f->addRow(QStringLiteral("Nascimento"), edtNascimento);
    f->addRow(QStringLiteral("Falecimento"), edtFalecimento);
    f->addRow(QStringLiteral("CPF"), edtCPF);
    f->addRow(QStringLiteral("RG"), edtRG);
    f->addRow(QStringLiteral("Sexo"), edtSexo);
    f->addRow(QStringLiteral("Estado Civíl"), edtEstadoCivil);
    f->addRow(QStringLiteral("Naturalidade"), edtNaturalidade);
    f->addRow(QStringLiteral("Telefones"), edtTelefones);
    f->addRow(QStringLiteral("Religião"), edtReligiao);
    f->addRow(QStringLiteral("Profissão"), edtProfissao);
    f->addRow(QStringLiteral("Funcionário*"), linha(edtFuncionario, btnFuncionario));
    f->addRow(chkAtivo);
    // Insert and update share one parameter list. Only the direction of idCoordenador differs: the
    // insert procedure returns the new key, which SetKey reads, while the update receives the key
    // of the row to change.
    for (auto *sp : {&SPI, &SPU}) {
        sp->addParam(QStringLiteral("idCoordenador"), sp == &SPI ? db::ParamDir::Out : db::ParamDir::In)
            .addParam(QStringLiteral("idPessoaFisica")).addParam(QStringLiteral("idFuncionario"))
            .addParam(QStringLiteral("flAtivo")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    }
    SPI.setProcName(QStringLiteral("dbo.SPItbgCoordenador2"));
    SPU.setProcName(QStringLiteral("dbo.SPUtbgCoordenador2"));
    SPD.setProcName(QStringLiteral("dbo.SPDtbgCoordenador"));
    SPD.addParam(QStringLiteral("idCoordenador")).addParam(QStringLiteral("Retorno"), db::ParamDir::Out);
    connect(btnPessoa, &QToolButton::clicked, this, [this] { btnPessoaClick(); });
    connect(btnFuncionario, &QToolButton::clicked, this, [this] { btnFuncionarioClick(); });
}

// Writes the SQL and binds its values but does not open QRY. After an insert or update, or to fill
// the fields, the row is narrowed to ChaveID; the search operation adds the filter typed by the
// user.
void TfrmCadCoordenador::MontaQry(bool PreencherCampos)
{
    const TOperacao op = GetOp();
    QRY.clearParams();
    QRY.setSQL(QStringLiteral("select C.idCoordenador, C.idPessoaFisica, C.idFuncionario, C.flAtivo, P.nmPessoa, P.cdCPF,"
                              " P.dtNascimento, F.nmFuncionario from TbgCoordenador C"
                              " join vwPessoa P on P.idPessoa = C.idPessoaFisica"
                              " left join dbFolha.folFuncionario F on F.idFuncionario = C.idFuncionario where 1 = 1"));
    if (op == TOperacao::i || op == TOperacao::u || PreencherCampos) {
        QRY.addSQL(QStringLiteral(" and C.idCoordenador = :id"));
        QRY.bind(QStringLiteral("id"), ChaveID);
    }
    if (op == TOperacao::l) {
        if (cmbLocalizaPor->currentIndex() == 1) {
            QRY.addSQL(QStringLiteral(" and P.cdCPF = :texto"));
            QRY.bind(QStringLiteral("texto"), util::RetornaNumeros(EdtTextoLocaliza->text()));
        } else {
            // A prefix match that ignores case: "mar" finds "Maria" but not "Osmar". The CPF
            // branch above needs an exact match instead.
            QRY.addSQL(QStringLiteral(" and P.nmPessoa ilike :texto || '%'"));
            QRY.bind(QStringLiteral("texto"), db::EscapaLike(EdtTextoLocaliza->text()));
        }
    }
    QRY.addSQL(QStringLiteral(" order by P.nmPessoa"));
    if (op != TOperacao::l)
        QRY.addSQL(QStringLiteral(" limit 100"));
}

// Holds the values common to both procedures. The key is left out because SPI returns it;
// SetUpdate sets it before calling this.
void TfrmCadCoordenador::parametros(db::StoredProc &sp)
{
    sp.setParam(QStringLiteral("idPessoaFisica"), idPessoaFisica);
    sp.setParam(QStringLiteral("idFuncionario"), idFuncionario);
    sp.setParam(QStringLiteral("flAtivo"), chkAtivo->isChecked());
}

void TfrmCadCoordenador::SetInsert() { parametros(SPI); }

void TfrmCadCoordenador::SetUpdate()
{
    SPU.setParam(QStringLiteral("idCoordenador"), ChaveID);
    parametros(SPU);
}

void TfrmCadCoordenador::SetDelete() { SPD.setParam(QStringLiteral("idCoordenador"), ChaveID); }
// Valid only after SPI has run, since it reads that procedure's output parameter.
void TfrmCadCoordenador::SetKey() { ChaveID = SPI.param(QStringLiteral("idCoordenador")).toInt(); }

// With no row the method returns at once and the fields and keys stay as they were. The person's
// key must be set before the last call, which loads the personal data from it.
void TfrmCadCoordenador::SetFields()
{
    if (QRY.isEmpty())
        return;
    ChaveID = QRY.fieldByName(QStringLiteral("idCoordenador")).asInteger();
    idPessoaFisica = QRY.fieldByName(QStringLiteral("idPessoaFisica")).asInteger();
    idFuncionario = QRY.fieldByName(QStringLiteral("idFuncionario")).asInteger();
    edtFuncionario->setText(QRY.fieldByName(QStringLiteral("nmFuncionario")).asString().trimmed().toUpper());
    chkAtivo->setChecked(QRY.fieldByName(QStringLiteral("flAtivo")).asBoolean());
    MontaDadosPessoa();
}

// Works from idPessoaFisica and not from QRY, so the same code serves a loaded coordinator and a
// person just picked but not saved. When the key matches no person, the fields are blanked.
void TfrmCadCoordenador::MontaDadosPessoa()
{
    db::Query q;
    q.setSQL(QStringLiteral("select * from vwPessoa where idPessoa = :id"));
    q.bind(QStringLiteral("id"), idPessoaFisica);
    q.open();
    // The view is read with "select *", so a column may be absent; a missing row or column gives
    // an empty text instead of a failed field access.
    auto s = [&q](const char *c) {
        return q.isEmpty() || !q.hasField(QLatin1String(c)) ? QString() : q.fieldByName(QLatin1String(c)).asString().trimmed();
    };
    // Null is tested as well, so a person with no date of death shows a blank field and not a
    // formatted default date.
    auto d = [&q](const char *c) {
        return q.isEmpty() || !q.hasField(QLatin1String(c)) || q.fieldByName(QLatin1String(c)).isNull()
                   ? QString()
                   : q.fieldByName(QLatin1String(c)).asDate().toString(QStringLiteral("dd/MM/yyyy"));
    };
    edtNome->setText(s("nmPessoa"));
    edtCPF->setText(s("cdCPF"));
    edtRG->setText(s("cdRG"));
    edtSexo->setText(s("dsGenero"));
    edtTelefones->setText(s("cdTelefones"));
    edtNascimento->setText(d("dtNascimento"));
    edtFalecimento->setText(d("dtFalecimento"));
    // the lookup names come from the person registry's tables when they exist
    auto nome = [this](const QString &sql) {
        // A failing lookup, for example on a table that does not exist, blanks just its own field;
        // without the catch it would stop the lookups that follow.
        try {
            return Local->Volte(sql, QStringLiteral("v"), QVariantMap{{QStringLiteral("id"), idPessoaFisica}}, QString())
                .toString().trimmed();
        } catch (const std::exception &) {
            return QString();
        }
    };
    edtEstadoCivil->setText(nome(QStringLiteral("select E.dsEstadoCivil as v from vwPessoa P join TbgEstadoCivil E"
                                                " on E.idEstadoCivil = P.idEstadoCivil where P.idPessoa = :id")));
    edtReligiao->setText(nome(QStringLiteral("select R.nmReligiao as v from vwPessoa P join TbgReligiao R"
                                             " on R.idReligiao = P.idReligiao where P.idPessoa = :id")));
    edtProfissao->setText(nome(QStringLiteral("select R.nmProfissao as v from vwPessoa P join TbgProfissao R"
                                              " on R.idProfissao = P.idProfissao where P.idPessoa = :id")));
    edtNaturalidade->setText(nome(QStringLiteral("select C.nmCidade || ' / ' || E.sgEstado as v from vwPessoa P"
                                                 " join tbgCidade C on C.idCidade = P.idCidadeNascimento"
                                                 " join tbgEstado E on E.idEstado = C.idEstado where P.idPessoa = :id")));
}

void TfrmCadCoordenador::Foco()
{
    edtNome->setFocus();
    edtNome->selectAll();
}

// The base class may leave the screen in another operation, and then the current keys must stay.
// On a real insert both keys go back to 0, or the new record could be saved with the person and
// employee of the one shown before.
void TfrmCadCoordenador::tbtIncluiClick()
{
    TfrmCad_SP::tbtIncluiClick();
    if (GetOp() != TOperacao::i)
        return;
    idPessoaFisica = idFuncionario = 0;
    chkAtivo->setChecked(true);
}

// Checks the keys and not the texts, because the edits are read-only and a name on screen does not
// prove that a key is set. Nothing reaches the base save until both are above 0.
void TfrmCadCoordenador::tbtGravaClick()
{
    if (idPessoaFisica <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione a Pessoa"), true);
        edtNome->setFocus();
        return;
    }
    if (idFuncionario <= 0) {
        Local->MSG_OK(QStringLiteral("Selecione o Funcionário"), true);
        edtFuncionario->setFocus();
        return;
    }
    TfrmCad_SP::tbtGravaClick();
}

void TfrmCadCoordenador::btnPessoaClick()
{
    const int id = AbreSeletor(QStringLiteral("TfrmCadPessoaFisica"), this, Consulta);
    if (id <= 0)
        return;
    idPessoaFisica = id;
    MontaDadosPessoa();
}

// Any result other than 1 keeps the employee already chosen. Otherwise the key and the name are
// both taken from the current row of the list's query, so that they stay in step.
void TfrmCadCoordenador::btnFuncionarioClick()
{
    auto *frm = new TfrmListaFuncionarioAtivo;
    if (Local->MostraForm(frm, true) != 1)
        return;
    idFuncionario = frm->qry.fieldByName(QStringLiteral("idFuncionario")).asInteger();
    edtFuncionario->setText(frm->qry.fieldByName(QStringLiteral("nmFuncionario")).asString().trimmed().toUpper());
}
